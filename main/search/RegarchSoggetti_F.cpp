#include "main/search/RegarchSoggetti_F.h"
#include "main/common/FormLayout.h"
#include "main/controls/PannelloSoggetti.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/RowStyle.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QApplication>
#include <QFontMetrics>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {

quint32 rgb(int red, int green, int blue)
{
    return static_cast<quint32>(red | green << 8 | blue << 16);
}

QString sorgente(const QString &procedure)
{
    return Utility::ProgramName() + QStringLiteral(".RegarchSoggetti_F.") + procedure;
}

} // namespace

RegarchSoggetti_F::RegarchSoggetti_F(QWidget *parent) : frmGenericGrid(parent)
{
    setObjectName(QStringLiteral("RegarchSoggetti_F"));
    WebBrowser1 = new WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebTimer = new QTimer(this);
    WebTimer->setObjectName(QStringLiteral("WebTimer"));
    WebTimer->setInterval(500);
    WebTimer->setSingleShot(true);
    connect(WebTimer, &QTimer::timeout, this, [this] {
        WebTimer->stop();
        WebBrowser1->Navigate2(urlToNavigate);
    });

    // The legend of the row colours, in the button bar.
    auto *Legenda = new QFrame(Bottoniera);
    Legenda->setObjectName(QStringLiteral("Legenda"));
    Twips::setGeometry(Legenda, QRectF(150, 100, 7600, 650));
    const struct
    {
        quint32 fill, text;
        const char *caption;
    } voci[] = {{0x000000, 0x80000008, "In essere"},
                {0xFF0000, 0x80000008, "Modificata la ragione sociale"},
                {0x80000000, 0x8000000C, "Sostituita"},
                {0x0040C0, 0x0040C0, "Annullata"}};
    double left = 0;
    int i = 0;
    for (const auto &voce : voci) {
        auto *box = new QFrame(Legenda);
        box->setObjectName(QStringLiteral("shLegenda%1").arg(i));
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, OleColor::toColor(voce.fill));
        box->setPalette(palette);
        Twips::setGeometry(box, QRectF(left, 250, 300, 180));
        auto *label = new QLabel(QString::fromUtf8(voce.caption), Legenda);
        label->setObjectName(QStringLiteral("lblLegenda%1").arg(i++));
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, OleColor::toColor(voce.text));
        label->setPalette(text);
        const double width = Twips::fromPixelsX(label->minimumSizeHint().width() + 4);
        Twips::setGeometry(label, QRectF(left + 380, 220, width, 240));
        left += 380 + width + 150;
    }
    Twips::setGeometry(Legenda, QRectF(150, 100, left, 650));

    mnuStampa = new QMenu(QStringLiteral("mnuStampa"), this);
    mnuStampa->setObjectName(QStringLiteral("mnuStampa"));
    mnuSelezionato = mnuStampa->addAction(QStringLiteral("Soggetto selezionato"), this, &RegarchSoggetti_F::mnuSelezionato_Click);
    mnuSelezionato->setObjectName(QStringLiteral("mnuSelezionato"));
    mnuTutti = mnuStampa->addAction(QStringLiteral("Tutti i soggetti visualizzati"), this, &RegarchSoggetti_F::mnuTutti_Click);
    mnuTutti->setObjectName(QStringLiteral("mnuTutti"));

    try {
        ErrorReporter::instance().Clear();
        LblHeaders->setText(QStringLiteral("Consultazione Archivio Soggetti"));
        Utility::LayoutFormGridPannello(this);
        m_PannelloSoggetti = std::make_unique<PannelloSoggetti>();
        m_PannelloSoggetti->setContainer(this);
        WebBrowser1->Navigate2(QStringLiteral("about:blank"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(QStringLiteral("Form_load")), ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
    gridGeneric->setFetchRowStyle(true);
    connect(gridGeneric, &DataGrid::FetchRowStyle, this, &RegarchSoggetti_F::gridGeneric_FetchRowStyle);
    connect(gridGeneric, &DataGrid::RowColChange, this, [this] { gridGeneric_RowColChange(); });
}

RegarchSoggetti_F::~RegarchSoggetti_F() = default;

void RegarchSoggetti_F::esegui(const QString &procedure, const std::function<void()> &action)
{
    try {
        action();
    } catch (const KvError &error) {
        if (error.number() != ErrorNumbers::AlreadyReported)
            ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(procedure), ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}

void RegarchSoggetti_F::Init()
{
    frmGenericGrid::Init();
    try {
        LblHeaders->setText(QStringLiteral("Consultazione Archivio Soggetti"));
        m_ColonnaStato = m_base->ColumnIndex(QStringLiteral("IDStato"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(QStringLiteral("IFormGridable_Init")),
                                         ErrorEntry::Failure, true, 0);
    }
}

void RegarchSoggetti_F::Reset()
{
    if (m_base)
        m_base->Requery(m_base->gridClass()->sqlCommand());
}

void RegarchSoggetti_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        navigator->AddToolbarButton(Navigator::GridToolbar, 1, QStringLiteral("miniguida"), QStringLiteral("miniguida"),
                                    QStringLiteral("miniguida"), 1);
        navigator->ShowToolbar(Navigator::GridToolbar, false);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(QStringLiteral("IRequestToolbar_LoadToolbar")),
                                         ErrorEntry::Failure, true, 0);
    }
}

void RegarchSoggetti_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    try {
        const QString key = keyButtonToolbar.toUpper();
        if (key == QLatin1String("STAMPA")) {
            if (m_base && m_base->selectedCount() != 0)
                Interaction::instance().popupMenu(mnuStampa, QCursor::pos());
        } else if (key == QLatin1String("MINIGUIDA")) {
            Utility::ApriGuida(QStringLiteral("miniguida.pdf"));
        }
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         sorgente(QStringLiteral("IPressToolbarButton_PressButton")), ErrorEntry::Failure, true, 0);
    }
}

void RegarchSoggetti_F::gridGeneric_FetchRowStyle(int, int bookmark, RowStyle &style)
{
    esegui(QStringLiteral("gridGeneric_FetchRowStyle"), [&] {
        if (m_ColonnaStato < 0 || m_ColonnaStato >= gridGeneric->columnCount())
            return;
        switch (gridGeneric->column(m_ColonnaStato).cellValue(bookmark).toInt()) {
        case 3: style.foreColor = rgb(192, 192, 192); break;
        case 2: style.foreColor = rgb(255, 64, 64); break;
        case 4: style.foreColor = rgb(0, 0, 255); break;
        default: style.foreColor = rgb(0, 0, 0); break;
        }
    });
}

void RegarchSoggetti_F::gridGeneric_RowColChange()
{
    esegui(QStringLiteral("gridGeneric_RowColChange"), [this] {
        gridGeneric->setFocus();
        QApplication::processEvents();
        m_PannelloSoggetti->setContainer(this);
        const KvValue bookmark = gridGeneric->bookmark();
        if (!bookmark.hasValue() || bookmark.toString().isEmpty()) {
            m_PannelloSoggetti->idsoggetto = -1;
        } else {
            const int column = m_base->ColumnIndex(QStringLiteral("idCodice"));
            m_PannelloSoggetti->idsoggetto = static_cast<qint32>(gridGeneric->column(column).cellValue(bookmark.toInt()).toLongLong());
        }
        if (!m_PannelloSoggetti->RiempiPannello())
            ErrorReporter::instance().ShowErrors();
    });
}

namespace {

void stampaSchede(const QString &ids)
{
    Navigator *navigator = Navigator::current();
    if (!navigator)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessun navigatore attivo."));
    PrintRequest request = navigator->PrintObject(QStringLiteral("SchedaSoggettoRegarch_prn"));
    if (!request.isValid())
        return;
    request.parameters()->item(QStringLiteral("idSoggetto")).setValue(ids);
    request.Run();
}

} // namespace

void RegarchSoggetti_F::mnuSelezionato_Click()
{
    esegui(QStringLiteral("mnuSelezionato_Click"), [this] {
        const KvValue bookmark = gridGeneric->bookmark();
        if (!bookmark.hasValue())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
        const int column = m_base->ColumnIndex(QStringLiteral("idsoggetto"));
        stampaSchede(gridGeneric->column(column).cellValue(bookmark.toInt()).toString());
    });
}

void RegarchSoggetti_F::mnuTutti_Click()
{
    esegui(QStringLiteral("mnuTutti_Click"), [this] {
        QStringList ids;
        m_base->forEachRow({QStringLiteral("idsoggetto")}, [&](const QVector<KvValue> &row) {
            ids << row.at(0).toString();
            return true;
        });
        stampaSchede(ids.join(QLatin1Char(',')));
    });
}
