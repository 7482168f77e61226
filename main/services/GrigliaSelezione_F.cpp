#include "main/services/GrigliaSelezione_F.h"
#include "main/controls/HoverControl.h"
#include "main/controls/PannelloPrestazione.h"
#include "main/services/PreElaborazionePrestazioni.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/Recordset.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/RowStyle.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"

#include <QAbstractItemModel>
#include <QLabel>

namespace {

constexpr int kSpazio = 32;
constexpr int kTastoD = 68;
constexpr int kCtrl = 2;

} // namespace

GrigliaSelezione_F::GrigliaSelezione_F(QWidget *parent) : GrigliaPrestazioni_F(parent)
{
    BtnElimina->setCaption(QStringLiteral("Elimina"));
    connect(gridGeneric, &DataGrid::MouseDown, this, [this](int, int, double x, double y) {
        m_x = x;
        m_y = y;
    });
    connect(gridGeneric, &DataGrid::Click, this, &GrigliaSelezione_F::gridGeneric_Click);
    connect(gridGeneric, &DataGrid::KeyDown, this, &GrigliaSelezione_F::gridGeneric_KeyDown);
    connect(gridGeneric, &DataGrid::UnboundColumnFetch, this, &GrigliaSelezione_F::gridGeneric_UnboundColumnFetch);
    connect(gridGeneric, &DataGrid::FetchRowStyle, this,
            [this](int, int bookmark, RowStyle &style) { gridGeneric_FetchRowStyle(bookmark, style); });
}

void GrigliaSelezione_F::Init()
{
    try {
        frmGenericGrid::Init();
        // The buttons stay whatever the class's flags say.
        BtnNuovo->setVisible(true);
        BtnModifica->setVisible(true);
        BtnElimina->setVisible(true);
        setWindowTitle(LblHeaders->text());
        gridGeneric->setFetchRowStyle(true);
        connect(m_base, &GridBase::BeforeQueryGrid, this, &GrigliaSelezione_F::m_baseGrid_BeforeQueryGrid, Qt::UniqueConnection);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Init"), true);
        throw;
    }
}

void GrigliaSelezione_F::Refresh()
{
    AzzeraSelezione();
    m_base->Refresh();
}

void GrigliaSelezione_F::Requery(const QString &requeryCommand)
{
    AzzeraSelezione();
    m_base->Requery(requeryCommand);
}

void GrigliaSelezione_F::Reset()
{
    AzzeraSelezione();
    m_base->Reset();
}

void GrigliaSelezione_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        for (const Pulsante &pulsante : pulsanti())
            navigator->AddToolbarButton(Navigator::GridToolbar, 1, QString::fromLatin1(pulsante.key),
                                        QString::fromLatin1(pulsante.picture), QString::fromUtf8(pulsante.caption), 1);
        navigator->ShowToolbar(Navigator::GridToolbar, false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestToolbar_LoadToolbar"), true);
    }
}

void GrigliaSelezione_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    try {
        for (const Pulsante &pulsante : pulsanti())
            if (keyButtonToolbar == QLatin1String(pulsante.key)) {
                pulsante.action();
                return;
            }
    } catch (const KvError &error) {
        report(error, QStringLiteral("IPressToolbarButton_PressButton"), true);
    }
}

qint64 GrigliaSelezione_F::idPrestazione(int bookmark) const
{
    const KvValue id = valore(QStringLiteral("IDPrestazione"), bookmark);
    if (!id.hasValue())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La riga %1 non ha una prestazione.").arg(bookmark));
    return id.toLongLong();
}

bool GrigliaSelezione_F::Selezionata(int bookmark) const
{
    const KvValue id = valore(QStringLiteral("IDPrestazione"), bookmark);
    return id.hasValue() && m_segnate.contains(id.toLongLong());
}

void GrigliaSelezione_F::segna(int bookmark, bool value)
{
    segna(QList<qint64>{idPrestazione(bookmark)}, value);
}

void GrigliaSelezione_F::segna(const QList<qint64> &ids, bool value)
{
    for (qint64 id : ids) {
        if (value && !m_segnate.contains(id)) {
            m_segnate.insert(id);
            m_selezione << id;
        } else if (!value && m_segnate.remove(id)) {
            m_selezione.removeAll(id);
        }
    }
    gridGeneric->RefetchCol(0);
}

void GrigliaSelezione_F::SetCheckValue(int bookmark, bool value)
{
    try {
        segna(bookmark, value);
    } catch (const KvError &error) {
        report(error, QStringLiteral("SetCheckValue"), true);
        throw;
    }
}

void GrigliaSelezione_F::ToggleCheckValue(int bookmark)
{
    try {
        SetCheckValue(bookmark, !Selezionata(bookmark));
    } catch (const KvError &error) {
        report(error, QStringLiteral("ToggleCheckValue"), true);
        throw;
    }
}

void GrigliaSelezione_F::AzzeraSelezione()
{
    m_selezione.clear();
    m_segnate.clear();
    m_coloriRighe.clear();
}

void GrigliaSelezione_F::SelezionaTutto()
{
    Interaction &ui = Interaction::instance();
    try {
        ui.setMousePointer(Interaction::Hourglass);
        // Every row of the statement, read or not, one entry each, a chunk a statement.
        m_base->forEachRow({QStringLiteral("IDPrestazione")}, [&](const QVector<KvValue> &row) {
            if (!row.at(0).hasValue())
                throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Una riga non ha una prestazione."));
            const qint64 id = row.at(0).toLongLong();
            if ((m_ultimaLetta < 0 || id <= m_ultimaLetta) && !m_segnate.contains(id)) {
                m_segnate.insert(id);
                m_selezione << id;
            }
            return true;
        });
        ui.setMousePointer(Interaction::DefaultPointer);
        // No events run before the requery: a click waiting meanwhile would start an
        // action on rows about to change.
        m_base->Requery(QString());
    } catch (const KvError &error) {
        ui.setMousePointer(Interaction::DefaultPointer);
        report(error, QStringLiteral("SelezionaTutto"), true);
        throw;
    }
}

void GrigliaSelezione_F::DeselezionaTutto()
{
    m_selezione.clear();
    m_segnate.clear();
    m_base->Requery(QString());
}

void GrigliaSelezione_F::gridGeneric_Click()
{
    esegui(QStringLiteral("gridGeneric_Click"), [this] {
        const int row = gridGeneric->RowContaining(m_y);
        if (gridGeneric->ColContaining(m_x) != 0 || row == -1)
            return;
        const KvValue bookmark = gridGeneric->RowBookmark(row);
        if (bookmark.hasValue())
            ToggleCheckValue(bookmark.toInt());
    });
}

void GrigliaSelezione_F::gridGeneric_KeyDown(int &keyCode, int shift)
{
    try {
        if (keyCode == kSpazio) {
            const KvValue bookmark = gridGeneric->bookmark();
            if (bookmark.hasValue())
                ToggleCheckValue(bookmark.toInt());
            keyCode = 0;
        } else if (keyCode == kTastoD && shift == kCtrl) {
            MostraLarghezze();
        }
    } catch (const KvError &) {
        // A key that could not act leaves things as they were.
    }
}

void GrigliaSelezione_F::gridGeneric_UnboundColumnFetch(int bookmark, int col, KvValue &value)
{
    if (col == 0)
        value = Selezionata(bookmark);
}

void GrigliaSelezione_F::gridGeneric_FetchRowStyle(int bookmark, RowStyle &style)
{
    try {
        if (m_colonnaFrazione == 0)
            m_colonnaFrazione = m_base->ColumnIndex(QStringLiteral("Frazione"));
        if (const auto found = m_coloriRighe.constFind(bookmark); found != m_coloriRighe.constEnd()) {
            style.backColor = *found;
            return;
        }
        const qint64 frazione = gridGeneric->column(m_colonnaFrazione).cellValue(bookmark).toLongLong();
        if (frazione == 0) {
            m_ultimaFrazione = 0;
            m_colore = Verde;
            return;
        }
        if (m_ultimaFrazione == 0) {
            m_ultimaFrazione = frazione;
            m_colore = Verde;
        }
        if (frazione != m_ultimaFrazione)
            m_colore = m_colore == Verde ? Blu : Verde;
        style.backColor = m_colore;
        m_coloriRighe.insert(bookmark, m_colore);
        m_ultimaFrazione = frazione;
    } catch (const KvError &error) {
        // The row keeps the grid's own colours.
        report(error, QStringLiteral("gridGeneric_FetchRowStyle"), false);
    }
}

void GrigliaSelezione_F::m_baseGrid_BeforeQueryGrid()
{
    // The navigator lays the columns out just before the first query.
    if (gridGeneric->columnCount() > 0 && gridGeneric->column(0).presentation() != GridColumn::CheckBox) {
        DataGridColumn tick = gridGeneric->column(0);
        tick.setPresentation(GridColumn::CheckBox);
        tick.setWidth(500);
    }
    esegui(QStringLiteral("m_baseGrid_BeforeQueryGrid"), [this] {
        ModuloMain::PreElaborazioneSeModificate();
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const auto ultima = manager.mainConnection().OpenRecordset(QStringLiteral("SELECT max(IDPrestazione) AS Ultima FROM ") + tabellaPrestazioni());
        m_ultimaLetta = ultima->eof() ? 0 : ultima->value(QStringLiteral("Ultima")).toLongLong();
    });
}

QString GrigliaSelezione_F::tabellaPrestazioni() const
{
    return CommonApplication::instance().databaseManager().TableName(QStringLiteral("Prestazioni"));
}

void GrigliaSelezione_F::Timer1_Timer(int bookmark)
{
    int id = -1;
    try {
        const KvValue value = valore(QStringLiteral("IDPrestazione"), bookmark);
        if (value.hasValue())
            id = value.toInt();
    } catch (const KvError &) {
        // An unreadable row shows the blank panel.
    }
    mostraSeFallito(m_pannello->RiempiPannelloDAKestrova(id));
}
