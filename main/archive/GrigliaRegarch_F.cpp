#include "main/archive/GrigliaRegarch_F.h"
#include "main/common/FormLayout.h"
#include "main/controls/PannelloPrestazione.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WebBrowser.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QLabel>

GrigliaRegarch_F::GrigliaRegarch_F(QWidget *parent) : frmGenericGrid(parent), m_pannello(std::make_unique<PannelloPrestazione>())
{
    WebBrowser1 = new WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Twips::setGeometry(WebBrowser1, QRectF(0, 4230, 9735, 2175));
    WebTimer = new QTimer(this);
    WebTimer->setObjectName(QStringLiteral("WebTimer"));
    WebTimer->setInterval(500);
    WebTimer->setSingleShot(true);

    Utility::LayoutFormGridPannello(this);
    m_pannello->setContainer(this);
    WebBrowser1->Navigate2(QStringLiteral("about:blank"));

    connect(gridGeneric, &DataGrid::RowColChange, this, [this] { gridGeneric_RowColChange(); });
    connect(gridGeneric, &DataGrid::FetchRowStyle, this,
            [this](int, int bookmark, RowStyle &style) { gridGeneric_FetchRowStyle(bookmark, style); });
    connect(WebTimer, &QTimer::timeout, this, &GrigliaRegarch_F::WebTimer_Timer);
}

GrigliaRegarch_F::~GrigliaRegarch_F() = default;

void GrigliaRegarch_F::Init()
{
    frmGenericGrid::Init();
    setWindowTitle(LblHeaders->text());
    gridGeneric->setFetchRowStyle(true);
    m_colonnaStato = m_base->ColumnIndex(QStringLiteral("IDStato"));
}

QString GrigliaRegarch_F::sorgente(const QString &procedure) const
{
    return Utility::ProgramName() + QLatin1Char('.') + objectName() + QLatin1Char('.') + procedure;
}

void GrigliaRegarch_F::report(const KvError &error, const QString &procedure, bool flag) const
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(procedure), ErrorEntry::Failure, flag, 0);
}

void GrigliaRegarch_F::esegui(const QString &procedure, const std::function<void()> &action) const
{
    try {
        action();
    } catch (const KvError &error) {
        report(error, procedure, false);
        ErrorReporter::instance().ShowErrors();
    }
}

KvValue GrigliaRegarch_F::valoreCorrente(const QString &fieldName) const
{
    const int column = m_base ? m_base->ColumnIndex(fieldName) : -1;
    const KvValue bookmark = gridGeneric->bookmark();
    if (column < 0 || column >= gridGeneric->columnCount() || !bookmark.hasValue())
        return KvValue::null();
    return gridGeneric->column(column).cellValue(bookmark.toInt());
}

qint32 GrigliaRegarch_F::idCorrente() const
{
    if (!m_base || m_base->selectedCount() == 0 || !gridGeneric->bookmark().hasValue())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
    bool numero = false;
    const KvValue id = valoreCorrente(QStringLiteral("IDPrestazione"));
    const qint32 value = id.toString().trimmed().toInt(&numero);
    if (!numero)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: IDPrestazione = ") + id.toString());
    return value;
}

void GrigliaRegarch_F::gridGeneric_RowColChange()
{
    esegui(QStringLiteral("gridGeneric_RowColChange"), [this] {
        const KvValue bookmark = gridGeneric->bookmark();
        const bool vuota = !bookmark.hasValue() || bookmark.toString().isEmpty();
        if (!m_pannello->RiempiPannelloDaRegarch(vuota ? -1 : valoreCorrente(QStringLiteral("IDPrestazione")).toInt()))
            ErrorReporter::instance().ShowErrors();
    });
}

void GrigliaRegarch_F::gridGeneric_FetchRowStyle(int bookmark, RowStyle &style)
{
    try {
        if (m_colonnaStato < 0 || m_colonnaStato >= gridGeneric->columnCount())
            return;
        style.foreColor = coloreStato(gridGeneric->column(m_colonnaStato).cellValue(bookmark));
    } catch (const KvError &error) {
        // The row keeps the grid's own colour.
        report(error, QStringLiteral("gridGeneric_FetchRowStyle"), false);
    }
}

void GrigliaRegarch_F::WebTimer_Timer()
{
    WebTimer->stop();
    WebBrowser1->Navigate2(urlToNavigate);
}
