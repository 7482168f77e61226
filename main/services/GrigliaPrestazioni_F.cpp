#include "main/services/GrigliaPrestazioni_F.h"
#include "main/common/FormLayout.h"
#include "main/controls/PannelloPrestazione.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WebBrowser.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

GrigliaPrestazioni_F::GrigliaPrestazioni_F(QWidget *parent) : frmGenericGrid(parent), m_pannello(std::make_unique<PannelloPrestazione>())
{
    WebBrowser1 = new WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Twips::setGeometry(WebBrowser1, QRectF(0, 4320, 9585, 2175));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(250);
    Timer1->setSingleShot(true);
    WebTimer = new QTimer(this);
    WebTimer->setObjectName(QStringLiteral("WebTimer"));
    WebTimer->setInterval(500);
    WebTimer->setSingleShot(true);

    Utility::LayoutFormGridPannello(this);
    m_pannello->setContainer(this);
    WebBrowser1->Navigate2(QStringLiteral("about:blank"));

    connect(gridGeneric, &DataGrid::RowColChange, this, [this] { gridGeneric_RowColChange(); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The row current now: a requery since the row change makes new bookmarks, and the
        // one kept would name another row.
        const KvValue current = gridGeneric->bookmark();
        const int bookmark = current.hasValue() && !current.toString().isEmpty() ? current.toInt() : Timer1->property("Tag").toInt();
        esegui(QStringLiteral("Timer1_Timer"), [this, bookmark] { Timer1_Timer(bookmark); });
    });
    connect(WebTimer, &QTimer::timeout, this, &GrigliaPrestazioni_F::WebTimer_Timer);
}

GrigliaPrestazioni_F::~GrigliaPrestazioni_F() = default;

QString GrigliaPrestazioni_F::sorgente(const QString &procedure) const
{
    return Utility::ProgramName() + QLatin1Char('.') + objectName() + QLatin1Char('.') + procedure;
}

void GrigliaPrestazioni_F::report(const KvError &error, const QString &procedure, bool flag) const
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(procedure), ErrorEntry::Failure, flag, 0);
}

void GrigliaPrestazioni_F::esegui(const QString &procedure, const std::function<void()> &action) const
{
    try {
        action();
    } catch (const KvError &error) {
        report(error, procedure, false);
        ErrorReporter::instance().ShowErrors();
    }
}

KvValue GrigliaPrestazioni_F::valore(const QString &fieldName, int bookmark) const
{
    const int column = m_base ? m_base->ColumnIndex(fieldName) : -1;
    if (column < 0 || column >= gridGeneric->columnCount())
        return KvValue::null();
    return gridGeneric->column(column).cellValue(bookmark);
}

int GrigliaPrestazioni_F::rigaCorrente() const
{
    const KvValue bookmark = gridGeneric->bookmark();
    if (!bookmark.hasValue())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
    return bookmark.toInt();
}

void GrigliaPrestazioni_F::mostraSeFallito(bool riuscito)
{
    if (!riuscito)
        ErrorReporter::instance().ShowErrors();
}

void GrigliaPrestazioni_F::gridGeneric_RowColChange()
{
    esegui(QStringLiteral("gridGeneric_RowColChange"), [this] {
        const KvValue bookmark = gridGeneric->bookmark();
        if (!bookmark.hasValue() || bookmark.toString().isEmpty()) {
            Timer1->stop();
            mostraSeFallito(m_pannello->RiempiPannelloDAKestrova(-1));
            return;
        }
        Timer1->stop();
        Timer1->setProperty("Tag", bookmark.toInt());
        Timer1->start();
    });
}

void GrigliaPrestazioni_F::WebTimer_Timer()
{
    WebTimer->stop();
    WebBrowser1->Navigate2(urlToNavigate);
}

void GrigliaPrestazioni_F::operazione(bool riuscita)
{
    if (!riuscita)
        throw KvError(ErrorNumbers::AlreadyReported, QString());
}

void GrigliaPrestazioni_F::BtnNuovo_Click()
{
    esegui(QStringLiteral("BtnNuovo_Click"), [this] { operazione(m_base->NewRecord()); });
}

void GrigliaPrestazioni_F::modifica()
{
    rigaCorrente();
    operazione(m_base->ModifyRecord());
}

void GrigliaPrestazioni_F::BtnModifica_Click()
{
    esegui(QStringLiteral("BtnModifica_Click"), [this] { modifica(); });
}

void GrigliaPrestazioni_F::Update()
{
    try {
        modifica();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Update"), true);
    }
}

void GrigliaPrestazioni_F::BtnElimina_Click()
{
    esegui(QStringLiteral("BtnElimina_Click"), [this] {
        rigaCorrente();
        // The delete's own errors come with it.
        ErrorReporter::instance().Clear();
        operazione(m_base->DeleteRecord());
    });
}

void GrigliaPrestazioni_F::MostraLarghezze() const
{
    QString testo = QStringLiteral("[Nome colonna]: [dimensione]\r\n");
    for (int i = 0; i < gridGeneric->columnCount(); ++i) {
        const DataGridColumn column = gridGeneric->column(i);
        testo += column.caption() + QStringLiteral(": ") + QString::number(qRound(column.width())) + QStringLiteral("\r\n");
    }
    Interaction::instance().msgBox(testo, Interaction::OkOnly, QStringLiteral("Debug"));
}
