#include "main/ministry/InserimentoMefGrid_F.h"
#include "main/common/Progressivi.h"
#include "main/controls/HoverControl.h"
#include "main/controls/PannelloPrestazione.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataFields.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/GridQuery.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/ParameterCollection.h"

#include <QLabel>

namespace {

constexpr int kSpazio = 32;
constexpr int kTastoD = 68;
constexpr int kCtrl = 2;

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

} // namespace

InserimentoMefGrid_F::InserimentoMefGrid_F(QWidget *parent) : GrigliaPrestazioni_F(parent)
{
    setObjectName(QStringLiteral("InserimentoMefGrid_F"));
    connect(gridGeneric, &DataGrid::MouseDown, this, [this](int, int, double x, double y) {
        m_x = x;
        m_y = y;
    });
    connect(gridGeneric, &DataGrid::Click, this, &InserimentoMefGrid_F::gridGeneric_Click);
    connect(gridGeneric, &DataGrid::DblClick, this, &InserimentoMefGrid_F::gridGeneric_DblClick);
    connect(gridGeneric, &DataGrid::KeyDown, this, &InserimentoMefGrid_F::gridGeneric_KeyDown);
    connect(gridGeneric, &DataGrid::UnboundColumnFetch, this, [this](int bookmark, int, KvValue &value) {
        value = m_selezione.contains(bookmark);
    });
}

void InserimentoMefGrid_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        frmGenericGrid::Init();
        setWindowTitle(LblHeaders->text());
        // A double click ticks; it opens nothing.
        m_base->setDefaultAction(QString());
        connect(m_base, &GridBase::BeforeQueryGrid, this, &InserimentoMefGrid_F::m_baseGrid_BeforeQueryGrid, Qt::UniqueConnection);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Init"), true);
    }
}

void InserimentoMefGrid_F::m_baseGrid_BeforeQueryGrid()
{
    // Bookmarks name other lines once the rows are read again.
    m_selezione.clear();
    if (gridGeneric->columnCount() > 0 && gridGeneric->column(0).presentation() != GridColumn::CheckBox) {
        DataGridColumn tick = gridGeneric->column(0);
        tick.setPresentation(GridColumn::CheckBox);
        tick.setWidth(500);
    }
}

void InserimentoMefGrid_F::Refresh()
{
    try {
        m_base->Refresh();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Refresh"), true);
        ErrorReporter::instance().ShowErrors();
    }
}

void InserimentoMefGrid_F::Requery(const QString &requeryCommand)
{
    try {
        // The class's own statement keeps the in-force condition; the navigator's text
        // narrows it.
        m_base->Requery(GridQuery::build(m_base->gridClass()->sqlCommand(), requeryCommand, QString()));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Requery"), true);
        ErrorReporter::instance().ShowErrors();
    }
}

void InserimentoMefGrid_F::Reset()
{
    try {
        m_base->Requery(m_base->gridClass()->sqlCommand());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Reset"), true);
        ErrorReporter::instance().ShowErrors();
    }
}

QString InserimentoMefGrid_F::fnComponiSelect() const
{
    QStringList colonne;
    for (const DataField &field : *m_base->gridClass()->fieldsClass())
        colonne << QStringLiteral("regarchPrestazioni.") + field.name();
    return QStringLiteral("SELECT ") + colonne.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
           + databases().TableName(QStringLiteral("regarchPrestazioni"), -1, 0);
}

void InserimentoMefGrid_F::SetCheckValue(int, int bookmark, bool value)
{
    if (value && !m_selezione.contains(bookmark))
        m_selezione << bookmark;
    else if (!value)
        m_selezione.removeAll(bookmark);
    gridGeneric->RefetchCol(0);
}

void InserimentoMefGrid_F::ToggleCheckValue(int col, int bookmark)
{
    try {
        SetCheckValue(col, bookmark, !m_selezione.contains(bookmark));
    } catch (const KvError &error) {
        report(error, QStringLiteral("ToggleCheckValue"), true);
    }
}

void InserimentoMefGrid_F::sbClearSelectionGrid()
{
    try {
        while (!m_selezione.isEmpty())
            SetCheckValue(0, m_selezione.first(), false);
    } catch (const KvError &error) {
        m_selezione.clear();
        report(error, QStringLiteral("sbClearSelectionGrid"), true);
    }
}

void InserimentoMefGrid_F::gridGeneric_Click()
{
    esegui(QStringLiteral("gridGeneric_Click"), [this] {
        const int row = gridGeneric->RowContaining(m_y);
        if (gridGeneric->ColContaining(m_x) != 0 || row == -1)
            return;
        const KvValue bookmark = gridGeneric->RowBookmark(row);
        if (bookmark.hasValue())
            ToggleCheckValue(0, bookmark.toInt());
        gridGeneric->RefetchCol(0);
    });
}

void InserimentoMefGrid_F::gridGeneric_DblClick()
{
    esegui(QStringLiteral("gridgeneric_DblClick"), [this] {
        const int row = gridGeneric->RowContaining(m_y);
        if (row == -1)
            return;
        const KvValue bookmark = gridGeneric->RowBookmark(row);
        if (bookmark.hasValue())
            ToggleCheckValue(0, bookmark.toInt());
    });
}

void InserimentoMefGrid_F::gridGeneric_KeyDown(int &keyCode, int shift)
{
    try {
        if (keyCode == kSpazio) {
            const KvValue bookmark = gridGeneric->bookmark();
            if (bookmark.hasValue())
                ToggleCheckValue(0, bookmark.toInt());
            keyCode = 0;
        } else if (keyCode == kTastoD && shift == kCtrl) {
            MostraLarghezze();
        }
    } catch (const KvError &) {
        // A key that could not act leaves things as they were.
    }
}

bool InserimentoMefGrid_F::fnVerificaSegnalazionePresente(const QList<qint64> &ids, QString &numeri)
{
    QList<KvValue> valori;
    for (qint64 id : ids)
        valori << id;
    // A communication names archive rows: it holds a registration when one of them is of that
    // registration's number in its year.
    const QString prestazioni = databases().TableName(QStringLiteral("regarchprestazioni"), -1, 0);
    const QString sql = QStringLiteral("select distinct numeroidentificativo from %1  where idComunicazione in ("
                                       " select idComunicazione from %2 where idPrestazione in (%3))")
                            .arg(databases().TableName(QStringLiteral("mefComunicazioni"), -1, 0),
                                 databases().TableName(QStringLiteral("mefPrestazioniSegnalate"), -1, 0),
                                 ModuloMain::fnRigheRegistrazioni(prestazioni, valori.size()));
    auto righe = BoundStatement::open(databases().regarchConnection(), sql, valori);
    if (righe->eof())
        return false;
    for (; !righe->eof(); righe->MoveNext()) {
        if (!numeri.isEmpty())
            numeri += QLatin1Char(',');
        numeri += righe->value(QStringLiteral("numeroidentificativo")).toString();
    }
    return true;
}

void InserimentoMefGrid_F::BtnNuovo_Click()
{
    esegui(QStringLiteral("BtnNuovo_Click"), [this] {
        ErrorReporter::instance().Clear();
        if (m_base->recordCount() == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record presente"));
        if (m_selezione.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Per proseguire è necessario selezionare una prestazione"));
        auto ids = std::make_shared<QList<qint64>>();
        for (int bookmark : m_selezione) {
            const KvValue id = valore(QStringLiteral("IDPrestazione"), bookmark);
            if (!id.hasValue())
                throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La riga %1 non ha una prestazione.").arg(bookmark));
            if (!ids->contains(id.toLongLong()))
                *ids << id.toLongLong();
        }
        // A registration already communicated is told before anything is handed on; a
        // failed check stops here, so that it is never skipped unseen.
        QString numeri;
        if (fnVerificaSegnalazionePresente(*ids, numeri)
            && Interaction::instance().msgBox(QStringLiteral("La prestazione risulta già comunicata con il numero/i ") + numeri
                                                  + QStringLiteral("\r\nSi desidera comunque proseguire "),
                                              static_cast<int>(Interaction::YesNo) | Interaction::Question)
                   != Interaction::Yes)
            return;
        m_base->gridClass()->parametersClass()->item(QStringLiteral("cltID")).setObject(ids);
        m_base->NewRecord();
        sbClearSelectionGrid();
    });
}

void InserimentoMefGrid_F::Timer1_Timer(int bookmark)
{
    int id = -1;
    try {
        const KvValue value = valore(QStringLiteral("IDPrestazione"), bookmark);
        if (value.hasValue())
            id = value.toInt();
    } catch (const KvError &) {
        // An unreadable line shows the blank panel.
    }
    mostraSeFallito(m_pannello->RiempiPannelloDaRegarch(id));
}
