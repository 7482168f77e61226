#include "main/controls/DataControl.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/navigator/GridBase.h"

DataControl::DataControl(DataGrid *grid, GridBase *base, QObject *parent) : QObject(parent), m_grid(grid), m_base(base)
{
    setObjectName(QStringLiteral("adodc"));
}

KvValue DataControl::Bookmark() const
{
    return m_grid ? m_grid->bookmark() : KvValue::null();
}

void DataControl::setBookmark(const KvValue &bookmark)
{
    if (m_grid && !bookmark.isNull())
        m_grid->setBookmark(bookmark.toInt());
}

bool DataControl::eof() const
{
    return !m_grid || m_grid->eof() || m_grid->bookmark().isNull();
}

void DataControl::MoveNext()
{
    if (m_grid)
        m_grid->MoveNext();
}

KvValue DataControl::value(const QString &fieldName) const
{
    if (eof() || !m_base)
        return KvValue::null();
    return m_grid->column(m_base->ColumnIndex(fieldName)).value();
}
