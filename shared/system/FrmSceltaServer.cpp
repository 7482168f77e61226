#include "shared/system/FrmSceltaServer.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/NetworkEnumeration.h"
#include "shared/system/FileManager.h"
#include "shared/system/NetScanner.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTag = Qt::UserRole;
constexpr int kKey = Qt::UserRole + 1;

int twips(int value, const QWidget *widget)
{
    return value * widget->logicalDpiX() / 1440;
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setWordWrap(true);
    return result;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

int countOf(const QTreeWidgetItem *item)
{
    bool ok = false;
    const int count = item->text(1).toInt(&ok);
    return ok ? count : 0;
}

} // namespace

FrmSceltaServer::FrmSceltaServer(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmSceltaServer"));
    setWindowTitle(Interaction::programTitle());
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setFixedSize(twips(6585, this), twips(7065, this));

    auto *layout = new QVBoxLayout(this);
    auto *panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto *panelLayout = new QVBoxLayout(panel);
    m_header = label("LblHeader",
                     QStringLiteral("Questa è la prima volta che viene eseguito il programma. Per poter procedere è "
                                    "necessario specificare il server di Kestrova.kfs."),
                     panel);
    panelLayout->addWidget(m_header);
    layout->addWidget(panel);

    m_automatic = new QRadioButton(QStringLiteral("Selezione automatica:"), this);
    m_automatic->setObjectName(QStringLiteral("Option1"));
    m_automatic->setChecked(true);
    layout->addWidget(m_automatic);
    layout->addWidget(label("Label3",
                            QStringLiteral("Effettua la ricerca dell'installazione server di Kestrova.kfs all'interno "
                                           "della rete locale. L'operazione potrebbe richiedere qualche minuto. Al "
                                           "termine della ricerca selezionare il server da utilizzare."),
                            this));
    m_search = button("BtnSfogliaA", QStringLiteral("&Ricerca automatica"), this);
    layout->addWidget(m_search, 0, Qt::AlignLeft);
    m_status = label("LblAuto", QStringLiteral("Fare click su \"Ricerca automatica\" per avviare la ricerca."), this);
    layout->addWidget(m_status);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Computer"), QStringLiteral("Kestrova.kfs")});
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_list, 1);

    m_manual = new QRadioButton(QStringLiteral("Selezione manuale:"), this);
    m_manual->setObjectName(QStringLiteral("Option2"));
    layout->addWidget(m_manual);
    layout->addWidget(label("Label2",
                            QStringLiteral("Permette di specificare manualmente la cartella condivisa del server di "
                                           "Kestrova.kfs."),
                            this));
    m_browse = button("BtnSfogliaM", QStringLiteral("Ricerca &manuale..."), this);
    layout->addWidget(m_browse, 0, Qt::AlignLeft);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("TxtServerPath"));
    m_path->setReadOnly(true);
    QPalette field = m_path->palette();
    field.setColor(QPalette::Base, Qt::white);
    m_path->setPalette(field);
    layout->addWidget(m_path);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = button("BtnOk", QStringLiteral("&Ok"), this);
    QPushButton *cancel = button("BtnAnnulla", QStringLiteral("&Annulla"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_search, &QPushButton::clicked, this, &FrmSceltaServer::BtnSfogliaA_Click);
    connect(m_browse, &QPushButton::clicked, this, &FrmSceltaServer::BtnSfogliaM_Click);
    connect(ok, &QPushButton::clicked, this, &FrmSceltaServer::BtnOk_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmSceltaServer::BtnAnnulla_Click);
    connect(m_list, &QTreeWidget::itemClicked, this, &FrmSceltaServer::ListView1_ItemClick);

    Form_Load();
}

FrmSceltaServer::~FrmSceltaServer() = default;

void FrmSceltaServer::Form_Load()
{
    m_logFile = QDir(FileSystemObject::GetSpecialFolder(2))
                    .filePath(FileSystemObject::GetTempName().replace(QLatin1String(".tmp"), QLatin1String(".txt")));
    m_notSearched = true;
}

QTreeWidgetItem *FrmSceltaServer::itemOf(const QString &name) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, kKey).toString().compare(name, Qt::CaseInsensitive) == 0)
            return m_list->topLevelItem(i);
    return nullptr;
}

void FrmSceltaServer::warn(const QString &message)
{
    Interaction::instance().msgBox(message, Interaction::Exclamation);
}

void FrmSceltaServer::BtnSfogliaA_Click()
{
    Interaction &desk = Interaction::instance();
    try {
        m_notSearched = false;
        m_list->clear();
        m_chosen = nullptr;
        desk.setMousePointer(Interaction::Hourglass);
        m_status->setText(QStringLiteral("Ricerca del server di ") + P_NomeApplicazione + QStringLiteral(" nella rete locale..."));
        desk.doEvents();

        m_scanner = std::make_unique<NetScanner>();
        connect(m_scanner.get(), &NetScanner::FoundPC, this, &FrmSceltaServer::ns_FoundPC);
        connect(m_scanner.get(), &NetScanner::StartFileSearch, this, &FrmSceltaServer::ns_StartFileSearch);
        connect(m_scanner.get(), &NetScanner::FileSearchFound, this, &FrmSceltaServer::ns_FileSearchFound);
        connect(m_scanner.get(), &NetScanner::StopFileSearch, this, &FrmSceltaServer::ns_StopFileSearch);
        if (!m_scanner->NetScan(m_logFile)) {
            m_status->setText(QStringLiteral("Errore durante la scansione della rete."));
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Attenzione! Non è stato possibile trovare il server di ") + P_NomeApplicazione
                              + QStringLiteral(" nella rete locale! E' possibile visualizzare il file di log cliccando "
                                               "<a href=\"%1\" target=\"_blank\">qui</a>.")
                                    .arg(m_logFile.toHtmlEscaped()));
        }
        setEnabled(false);
        const int found = m_scanner->FindFile(QStringLiteral("studio.ini"), m_logFile);
        setEnabled(true);
        m_status->setText(QStringLiteral("Ricerca completata. Trovati %1 server.").arg(found));
        desk.setMousePointer(Interaction::DefaultPointer);
        if (m_chosen) {
            m_list->setCurrentItem(m_chosen);
            m_list->scrollToItem(m_chosen);
        }
        m_list->setFocus();
    } catch (const KvError &error) {
        setEnabled(true);
        desk.setMousePointer(Interaction::DefaultPointer);
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".FrmSceltaServer.BtnSfogliaA_Click"),
                                         ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}

void FrmSceltaServer::ns_FoundPC(const QString &PCName)
{
    const QString name = QString(PCName).remove(QStringLiteral("\\\\"));
    // A computer met twice keeps its one line.
    if (!itemOf(name)) {
        auto *item = new QTreeWidgetItem(m_list, {name, QStringLiteral("?")});
        item->setData(0, kKey, name);
        item->setData(0, kTag, QString());
    }
    Interaction::instance().doEvents();
}

void FrmSceltaServer::ns_StartFileSearch(const QString &PCName)
{
    QTreeWidgetItem *item = itemOf(PCName);
    if (!item)
        return;
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    Interaction::instance().doEvents();
}

void FrmSceltaServer::ns_FileSearchFound(const QString &PCName, const QString &Share)
{
    QTreeWidgetItem *item = itemOf(PCName);
    if (!item)
        return;
    item->setText(1, QString::number(countOf(item) + 1));
    // The tag is the share's folder as this workstation reaches it.
    QString folder;
    try {
        folder = NetworkEnumeration::localPath(QStringLiteral("\\\\") + PCName + QLatin1Char('\\') + Share);
    } catch (const KvError &) {
    }
    if (folder.isEmpty())
        folder = QStringLiteral("\\\\") + PCName + QLatin1Char('\\') + Share;
    item->setData(0, kTag, folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator());
    Interaction::instance().doEvents();
    if (!m_chosen)
        m_chosen = item;
}

void FrmSceltaServer::ns_StopFileSearch(const QString &PCName)
{
    QTreeWidgetItem *item = itemOf(PCName);
    if (!item)
        return;
    const bool found = countOf(item) > 0;
    item->setText(1, found ? QStringLiteral("Server TROVATO!") : QStringLiteral("Server non trovato."));
    const QColor colour = found ? QColor(0, 128, 0) : QColor(200, 0, 0);
    item->setForeground(0, colour);
    item->setForeground(1, colour);
    Interaction::instance().doEvents();
}

void FrmSceltaServer::ListView1_ItemClick(QTreeWidgetItem *item)
{
    m_chosen = item;
}

void FrmSceltaServer::BtnSfogliaM_Click()
{
    m_manual->setChecked(true);
    const QString folder = FileManager::SfogliaCartella(
        this, QStringLiteral("Selezionare il percorso server di ") + P_NomeApplicazione + QLatin1Char(':'), true, true,
        QStringLiteral("studio.ini"));
    // A folder on a network share is already the path every workstation mounting the
    // share at the same place reaches it by: it is taken as it stands.
    if (!folder.isEmpty())
        m_path->setText(folder);
}

void FrmSceltaServer::BtnOk_Click()
{
    if (m_automatic->isChecked()) {
        if (m_notSearched) {
            warn(QStringLiteral("Eseguire la ricerca automatica prima di proseguire."));
            return;
        }
        if (!m_chosen) {
            warn(QStringLiteral("Nessun server di ") + P_NomeApplicazione + QStringLiteral(" è stato trovato.\r\n")
                 + QStringLiteral("Provare con la selezione manuale."));
            return;
        }
        const QString tag = m_chosen->data(0, kTag).toString();
        if (tag.isEmpty()) {
            warn(QStringLiteral("Il server selezionato non contiene una installazione di ") + P_NomeApplicazione
                 + QLatin1Char('.'));
            return;
        }
        P_PercorsoServerSelezionato = tag;
    } else {
        if (m_path->text().isEmpty()) {
            warn(QStringLiteral("Selezionare il server di Kestrova.kfs per procedere."));
            return;
        }
        P_PercorsoServerSelezionato = m_path->text();
    }
    P_Annulla = false;
    accept();
}

void FrmSceltaServer::BtnAnnulla_Click()
{
    P_Annulla = true;
    reject();
}
