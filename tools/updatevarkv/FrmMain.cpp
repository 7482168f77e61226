#include "tools/updatevarkv/FrmMain.h"
#include "tools/updatevarkv/Aggiornamenti.h"
#include "tools/updatevarkv/Databases.h"
#include "tools/updatevarkv/UpdateCaption.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/errors/KvError.h"
#include "platform/controls/Interaction.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace UpdateVarKV {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

QColor greyText()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

// A database's versions to apply: from the first one after its own to the newest.
void fillRange(const Aggiornamenti &catalogue, const QString &next, QString &from, QString &to)
{
    from = next;
    to = next.isEmpty() ? QString() : catalogue.UltimaVersione;
}

} // namespace

FrmMain::FrmMain(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblVersione(new QLabel(QStringLiteral("Selezionare la versione alla quale aggiornare i database:"), this)),
      cboVersioni(new QComboBox(this)),
      lblDatabase(new QLabel(QStringLiteral("Selezionare i database da aggiornare:"), this)),
      lvDatabase(new QTreeWidget(this)),
      cmdAggiorna(new QPushButton(QStringLiteral("&Aggiorna"), this)),
      cmdAnnulla(new QPushButton(QStringLiteral("A&nnulla"), this)),
      mnuPopup(new QMenu(this))
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(UpdateCaption::text());
    lblVersione->setObjectName(QStringLiteral("lblVersione"));
    cboVersioni->setObjectName(QStringLiteral("cboVersioni"));
    lblDatabase->setObjectName(QStringLiteral("lblDatabase"));
    lvDatabase->setObjectName(QStringLiteral("lvDatabase"));
    cmdAggiorna->setObjectName(QStringLiteral("cmdAggiorna"));
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cboVersioni->setMinimumWidth(120);

    lvDatabase->setColumnCount(3);
    lvDatabase->setHeaderLabels({QStringLiteral("Database"), QStringLiteral("Versione corrente"), QStringLiteral("Versioni da applicare")});
    lvDatabase->setRootIsDecorated(false);
    lvDatabase->setUniformRowHeights(true);
    lvDatabase->setContextMenuPolicy(Qt::CustomContextMenu);
    lvDatabase->header()->setStretchLastSection(true);
    lvDatabase->setColumnWidth(0, 220);
    lvDatabase->setColumnWidth(1, 260);

    mnuAggiornaDa = mnuPopup->addMenu(QStringLiteral("Aggiorna dalla versione"));
    mnuAggiornaDa->addAction(QString());
    mnuPopup->addSeparator();
    mnuSelezionaTutto = mnuPopup->addAction(QStringLiteral("Seleziona tutto"));
    mnuDeselezionaTutto = mnuPopup->addAction(QStringLiteral("Deseleziona tutto"));
    connect(mnuSelezionaTutto, &QAction::triggered, this, [this] { checkAll(true); });
    connect(mnuDeselezionaTutto, &QAction::triggered, this, [this] { checkAll(false); });

    auto *top = new QHBoxLayout;
    top->addWidget(lblVersione);
    top->addWidget(cboVersioni);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAggiorna);
    buttons->addWidget(cmdAnnulla);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblDatabase);
    layout->addWidget(lvDatabase);
    layout->addLayout(buttons);
    setFixedSize(760, 420);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(lvDatabase, &QTreeWidget::itemChanged, this, &FrmMain::itemChecked);
    connect(lvDatabase, &QTreeWidget::customContextMenuRequested, this, &FrmMain::popup);
    connect(cmdAggiorna, &QPushButton::clicked, this, [this] {
        NoShow();
        accept();
    });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { reject(); });
}

QString FrmMain::VersioneSuccessiva(const QString &versione) const
{
    for (const Aggiornamento &version : *Aggs)
        if (version.Versione > versione)
            return version.Versione;
    return QString();
}

bool FrmMain::Init()
{
    try {
        for (Database &firm : *DBs) {
            if (firm.Regarch_Version == Databases::NoVersion)
                firm.Regarch_Version = QStringLiteral("01.00.00");
            fillRange(*Aggs, VersioneSuccessiva(firm.Regarch_Version), firm.Regarch_UpdateFromVersion,
                      firm.Regarch_UpdateToVersion);
            if (firm.GEN_Version == Databases::NoVersion)
                firm.GEN_Version = QStringLiteral("01.00.00");
            fillRange(*Aggs, VersioneSuccessiva(firm.GEN_Version), firm.GEN_UpdateFromVersion,
                      firm.GEN_UpdateToVersion);
        }
        m_settingChecks = true;
        cboVersioni->clear();
        for (const Aggiornamento &version : *Aggs)
            cboVersioni->addItem(version.Versione);
        cboVersioni->setCurrentIndex(cboVersioni->count() - 1);
        cboVersioni->setEnabled(false);
        lblVersione->setEnabled(false);
        m_settingChecks = false;
        RiempiLV();
        return true;
    } catch (const KvError &error) {
        m_settingChecks = false;
        LastErrorMessage = UpdateFiles::errorText(error);
        return false;
    }
}

QString FrmMain::VersioniDaApplicare(const Database &firm) const
{
    // An empty first version is lower than any.
    const QString lower = firm.GEN_UpdateFromVersion.isEmpty() || firm.Regarch_UpdateFromVersion.isEmpty()
                              ? QString()
                              : std::min(firm.GEN_UpdateFromVersion, firm.Regarch_UpdateFromVersion);
    const QString upper = std::max(firm.GEN_UpdateToVersion, firm.Regarch_UpdateToVersion);
    QStringList versions;
    for (const Aggiornamento &version : *Aggs)
        if (lower <= version.Versione && version.Versione <= upper)
            versions << version.Versione;
    return versions.join(QStringLiteral(", "));
}

bool FrmMain::noneAvailable(const Database &firm)
{
    return firm.GEN_UpdateNotAvailable && firm.Regarch_UpdateNotAvailable;
}

void FrmMain::RiempiLV()
{
    m_settingChecks = true;
    try {
        lvDatabase->clear();
        const QString target = cboVersioni->currentText();
        for (Database &firm : *DBs) {
            auto decide = [&target](const QString &version, const QString &from, const QString &to, bool &notAvailable,
                                    bool &toUpdate) {
                notAvailable = version > target;
                if (notAvailable || from.isEmpty())
                    toUpdate = false;
                else if (from != to)
                    toUpdate = true;
                else
                    toUpdate = version < from;
            };
            decide(firm.GEN_Version, firm.GEN_UpdateFromVersion, firm.GEN_UpdateToVersion, firm.GEN_UpdateNotAvailable,
                   firm.GEN_ToUpdate);
            decide(firm.Regarch_Version, firm.Regarch_UpdateFromVersion, firm.Regarch_UpdateToVersion,
                   firm.Regarch_UpdateNotAvailable, firm.Regarch_ToUpdate);

            auto *item = new QTreeWidgetItem(lvDatabase);
            item->setText(0, firm.Name);
            item->setData(0, Qt::UserRole, firm.Key);
            item->setText(1, firm.GEN_Version + QStringLiteral(" (GEN) / ") + firm.Regarch_Version + QStringLiteral(" (Regarch)"));
            const bool none = noneAvailable(firm);
            QString versions;
            if (none) {
                versions = QStringLiteral("(impossibile aggiornare a versioni precedenti)");
            } else {
                versions = VersioniDaApplicare(firm);
                if (versions.isEmpty())
                    versions = QStringLiteral("(database già aggiornato)");
            }
            item->setText(2, versions);
            item->setForeground(0, none ? greyText() : kBlack);
            const QColor second = firm.GEN_UpdateNotAvailable || firm.Regarch_UpdateNotAvailable ? greyText() : kBlack;
            item->setForeground(1, second);
            item->setForeground(2, none ? second : (firm.GEN_ToUpdate || firm.Regarch_ToUpdate ? kRed : kBlack));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, firm.GEN_ToUpdate || firm.Regarch_ToUpdate ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const KvError &error) {
        Interaction::instance().msgBox(UpdateFiles::errorText(error), Interaction::Exclamation, QStringLiteral("RiempiLV"));
    }
    m_settingChecks = false;
}

Database *FrmMain::firmOf(const QTreeWidgetItem *item) const
{
    return item ? DBs->Item(item->data(0, Qt::UserRole).toString()) : nullptr;
}

void FrmMain::itemChecked(QTreeWidgetItem *item, int column)
{
    if (m_settingChecks || column != 0 || item->checkState(0) != Qt::Checked)
        return;
    const Database *firm = firmOf(item);
    if (firm && noneAvailable(*firm)) {
        m_settingChecks = true;
        item->setCheckState(0, Qt::Unchecked);
        m_settingChecks = false;
    }
}

void FrmMain::popup(const QPoint &at)
{
    QTreeWidgetItem *item = lvDatabase->itemAt(at);
    if (!item)
        return;
    lvDatabase->setCurrentItem(item);
    const Database *firm = firmOf(item);
    if (firm && noneAvailable(*firm))
        return;
    // Choosing the first version is not offered.
    mnuAggiornaDa->menuAction()->setEnabled(false);
    Interaction::instance().popupMenu(mnuPopup, lvDatabase->viewport()->mapToGlobal(at));
}

void FrmMain::checkAll(bool checked)
{
    m_settingChecks = true;
    for (int i = 0; i < lvDatabase->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvDatabase->topLevelItem(i);
        const Database *firm = firmOf(item);
        const bool allowed = !checked || (firm && !noneAvailable(*firm));
        if (allowed)
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    m_settingChecks = false;
}

void FrmMain::NoShow()
{
    for (int i = 0; i < lvDatabase->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvDatabase->topLevelItem(i);
        Database *firm = firmOf(item);
        if (!firm)
            continue;
        const bool checked = item->checkState(0) == Qt::Checked;
        if (firm->GEN_ToUpdate)
            firm->GEN_ToUpdate = checked;
        if (firm->Regarch_ToUpdate)
            firm->Regarch_ToUpdate = checked;
    }
    P_Annulla = false;
    hide();
}

} // namespace UpdateVarKV
