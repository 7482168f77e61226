#pragma once

#include <QStyledItemDelegate>

// Draws a cell's tick where the column's alignment puts it, not always at the left.
class CheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
