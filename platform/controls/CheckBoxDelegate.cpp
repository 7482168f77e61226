#include "platform/controls/CheckBoxDelegate.h"

#include <QApplication>
#include <QPainter>

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);

    QStyleOptionViewItem cell(item);
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionViewItem tick(item);
    const Qt::Alignment horizontal = item.displayAlignment & Qt::AlignHorizontal_Mask;
    tick.rect = QStyle::alignedRect(item.direction, horizontal | Qt::AlignVCenter, indicator.size(), item.rect);
    tick.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    tick.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
}
