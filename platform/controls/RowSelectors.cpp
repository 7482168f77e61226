#include "platform/controls/RowSelectors.h"

RowSelectors::RowSelectors(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    // As a table view's own: a click selects the row, and the current row's selector stands out.
    setSectionsClickable(true);
    setHighlightSections(true);
    // Fixed row heights keep a long list cheap to lay out.
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize RowSelectors::sizeHint() const
{
    return QSize(minimumWidth(), defaultSectionSize());
}
