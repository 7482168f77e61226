#include "main/archive/GrigliaRegarch_F.h"
#include "main/controls/PannelloPrestazione.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QLabel>

GrigliaRegarch_F::GrigliaRegarch_F(QWidget *parent) : GrigliaPrestazioni_F(parent)
{
    // These grids fill their panel at the row change, without waiting for the row to stay.
    Timer1->setInterval(0);
    connect(gridGeneric, &DataGrid::FetchRowStyle, this,
            [this](int, int bookmark, RowStyle &style) { gridGeneric_FetchRowStyle(bookmark, style); });
}

void GrigliaRegarch_F::Init()
{
    GrigliaPrestazioni_F::Init();
    gridGeneric->setFetchRowStyle(true);
    m_colonnaStato = m_base->ColumnIndex(QStringLiteral("IDStato"));
}

void GrigliaRegarch_F::Timer1_Timer(int)
{
    // The row current now: a requery since the row change has made new bookmarks.
    const KvValue bookmark = gridGeneric->bookmark();
    const bool vuota = !bookmark.hasValue() || bookmark.toString().isEmpty();
    mostraSeFallito(Pannello()->RiempiPannelloDaRegarch(vuota ? -1 : valore(QStringLiteral("IDPrestazione"), bookmark.toInt()).toInt()));
}

qint32 GrigliaRegarch_F::idCorrente() const
{
    if (!m_base || m_base->selectedCount() == 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
    const KvValue id = valore(QStringLiteral("IDPrestazione"), rigaCorrente());
    bool numero = false;
    const qint32 value = id.toString().trimmed().toInt(&numero);
    if (!numero)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: IDPrestazione = ") + id.toString());
    return value;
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
