/*
 * Gives one column of a data grid as a small handle that stores only the grid and a 0-based index,
 * so every call goes through to the grid's model, view or filter header. Setters copy the column's
 * description, change one field and hand the whole copy back to the model. Width and visibility
 * also touch the view, and values are looked up by bookmark. The index must lie within the model's
 * columns.
 */
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridModel.h"
#include "platform/controls/FilterHeader.h"
#include "platform/controls/GridFilterModel.h"
#include "platform/controls/Twips.h"

QString DataGridColumn::caption() const
{
    return m_grid->m_model->columns().at(m_index).caption;
}

void DataGridColumn::setCaption(const QString &caption)
{
    GridColumn column = m_grid->m_model->columns().at(m_index);
    column.caption = caption;
    m_grid->m_model->setColumn(m_index, column);
}

double DataGridColumn::width() const
{
    return m_grid->m_model->columns().at(m_index).width;
}

void DataGridColumn::setWidth(double twips)
{
    GridColumn column = m_grid->m_model->columns().at(m_index);
    column.width = twips;
    m_grid->m_model->storeColumn(m_index, column);
    // The view is told about hiding apart from the model. The section is resized only for a
    // positive width, so a width of 0 hides the column without giving the view a zero-sized
    // section.
    m_grid->setColumnHidden(m_index, twips <= 0);
    if (twips > 0)
        m_grid->setColumnWidth(m_index, Twips::toPixelsX(twips));
}

bool DataGridColumn::visible() const
{
    return !m_grid->isColumnHidden(m_index);
}

void DataGridColumn::setVisible(bool visible)
{
    // A column whose stored width is 0 or less has nothing to show, so it takes the header's
    // default section size, and setWidth() then unhides it. Otherwise only the hidden flag changes
    // and the stored width survives hiding and showing.
    if (visible && width() <= 0)
        setWidth(Twips::fromPixelsX(m_grid->horizontalHeader()->defaultSectionSize()));
    else
        m_grid->setColumnHidden(m_index, !visible);
}

QString DataGridColumn::dataField() const
{
    return m_grid->m_model->columns().at(m_index).dataField;
}

int DataGridColumn::alignment() const
{
    return m_grid->m_model->columns().at(m_index).alignment;
}

void DataGridColumn::setAlignment(int alignment)
{
    GridColumn column = m_grid->m_model->columns().at(m_index);
    column.alignment = alignment;
    m_grid->m_model->setColumn(m_index, column);
}

int DataGridColumn::presentation() const
{
    return m_grid->m_model->columns().at(m_index).presentation;
}

void DataGridColumn::setPresentation(int presentation)
{
    GridColumn column = m_grid->m_model->columns().at(m_index);
    column.presentation = presentation;
    m_grid->m_model->setColumn(m_index, column);
}

bool DataGridColumn::translate() const
{
    return m_grid->m_model->columns().at(m_index).translate;
}

void DataGridColumn::setTranslate(bool translate)
{
    GridColumn column = m_grid->m_model->columns().at(m_index);
    column.translate = translate;
    m_grid->m_model->setColumn(m_index, column);
}

KvValue DataGridColumn::value() const
{
    // Tests for Null first, because cellValue() treats an unknown bookmark as an error, while
    // having no current row is an ordinary state.
    const KvValue bookmark = m_grid->bookmark();
    return bookmark.isNull() ? KvValue() : cellValue(bookmark.toInt());
}

KvValue DataGridColumn::cellValue(int bookmark) const
{
    return m_grid->m_model->cellValue(m_grid->requireRow(bookmark), m_index);
}

QString DataGridColumn::cellText(int bookmark) const
{
    return m_grid->m_model->cellText(m_grid->requireRow(bookmark), m_index);
}

QString DataGridColumn::filterText() const
{
    return m_grid->m_header->filterText(m_index);
}

void DataGridColumn::setFilterText(const QString &text)
{
    m_grid->m_header->setFilterText(m_index, text);
}
