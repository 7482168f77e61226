#include "main/archive/Regarch_F.h"
#include "platform/common/CommonApplication.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/PrintBase.h"
#include "shared/system/Utility.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace {

constexpr quint32 kScrollBar = OleColor::SystemBit | 0;
constexpr quint32 kWindowText = OleColor::SystemBit | 8;
constexpr quint32 kAppWorkspace = OleColor::SystemBit | 12;
constexpr quint32 kAnnullata = 0x0040C0;   // RGB(192, 64, 0)

// One entry of the legend: a small rectangle of the colour and its label.
void voceLegenda(QGroupBox *frame, QHBoxLayout *row, quint32 fill, const QString &text, quint32 textColor)
{
    auto *box = new QFrame(frame);
    box->setFixedSize(Twips::toPixelsX(300), Twips::toPixelsY(195));
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, OleColor::toColor(fill));
    box->setPalette(palette);
    auto *label = new QLabel(text, frame);
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, OleColor::toColor(textColor));
    label->setPalette(labelPalette);
    row->addWidget(box);
    row->addWidget(label);
    row->addSpacing(Twips::toPixelsX(300));
}

} // namespace

Regarch_F::Regarch_F(QWidget *parent) : GrigliaRegarch_F(parent)
{
    setObjectName(QStringLiteral("Regarch_F"));
    LblHeaders->setText(QStringLiteral("Consultazione archivio"));

    Frame1 = new QGroupBox(QStringLiteral("Legenda"), Bottoniera);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(Frame1);
    voceLegenda(Frame1, row, 0x000000, QStringLiteral("In essere"), kWindowText);
    voceLegenda(Frame1, row, 0xFF0000, QStringLiteral("Modificata la ragione sociale"), kWindowText);
    voceLegenda(Frame1, row, kScrollBar, QStringLiteral("Sostituita"), kAppWorkspace);
    voceLegenda(Frame1, row, kAnnullata, QStringLiteral("Annullata"), kAnnullata);
    row->addStretch();
    Frame1->move(Twips::toPixelsX(120), 0);
    Frame1->resize(Frame1->sizeHint().width(), Bottoniera->height() - Twips::toPixelsY(60));

    // Only ever a pop-up menu.
    mnuStampa = new QMenu(QStringLiteral("mnuStampa"), this);
    mnuStampa->setObjectName(QStringLiteral("mnuStampa"));
    mnuCorrente = mnuStampa->addAction(QStringLiteral("Prestazione selezionata"), this, &Regarch_F::mnuCorrente_Click);
    mnuCorrente->setObjectName(QStringLiteral("mnuCorrente"));
    mnuTutte = mnuStampa->addAction(QStringLiteral("Tutte le prestazioni visualizzate"), this, &Regarch_F::mnuTutte_Click);
    mnuTutte->setObjectName(QStringLiteral("mnuTutte"));
}

void Regarch_F::Init()
{
    GrigliaRegarch_F::Init();
    LblHeaders->setText(QStringLiteral("Consultazione archivio"));
}

quint32 Regarch_F::coloreStato(const KvValue &stato) const
{
    const int valore = stato.isNull() ? 0 : stato.toString().trimmed().toInt();
    if (valore == 3)
        return 0xC0C0C0;
    if (valore == 2)
        return 0x4040FF;
    if (valore == 4)
        return 0xFF0000;
    return 0x000000;
}

void Regarch_F::LoadToolbar()
{
    Navigator *navigator = Navigator::current();
    navigator->AddToolbarButton(Navigator::GridToolbar, 1, QStringLiteral("miniguida"), QStringLiteral("miniguida"),
                                QStringLiteral("miniguida"), 1);
    navigator->ShowToolbar(Navigator::GridToolbar, false);
}

void Regarch_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    try {
        const QString key = keyButtonToolbar.toUpper();
        if (key == QLatin1String("STAMPA")) {
            if (m_base->selectedCount() == 0)
                return;
            Interaction::instance().popupMenu(mnuStampa, QCursor::pos());
        } else if (key == QLatin1String("MINIGUIDA")) {
            Utility::ApriGuida(QStringLiteral("miniguida.pdf"));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("IPressToolbarButton_PressButton"), true);
    }
}

void Regarch_F::stampaSchede(const QString &ids)
{
    Navigator *navigator = Navigator::current();
    if (!navigator)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessun navigatore attivo."));
    PrintRequest request = navigator->PrintObject(QStringLiteral("SchedaPrestazione_prn"));
    // A print form that is not there has been told to the operator by the navigator.
    if (!request.isValid())
        return;
    request.parameters()->item(QStringLiteral("IDProgressivo")).setValue(ids);
    request.Run();
}

void Regarch_F::mnuCorrente_Click()
{
    esegui(QStringLiteral("mnuCorrente_Click"), [this] {
        ErrorReporter::instance().Clear();
        stampaSchede(QString::number(idCorrente()));
    });
}

void Regarch_F::mnuTutte_Click()
{
    esegui(QStringLiteral("mnuTutte_Click"), [this] {
        ErrorReporter::instance().Clear();
        // Every row the grid shows, in its order; the current row stays where it is.
        QStringList ids;
        const int column = m_base->ColumnIndex(QStringLiteral("idprestazione"));
        QAbstractItemModel *rows = gridGeneric->model();
        while (rows->canFetchMore(QModelIndex()))
            rows->fetchMore(QModelIndex());
        for (int row = 0; row < rows->rowCount(); ++row) {
            const KvValue bookmark = gridGeneric->RowBookmark(row);
            if (bookmark.hasValue())
                ids << gridGeneric->column(column).cellValue(bookmark.toInt()).toString();
        }
        stampaSchede(ids.join(QLatin1Char(',')));
    });
}
