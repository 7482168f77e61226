#pragma once

#include <QString>

class QAbstractItemView;
class QModelIndex;
class QPoint;
class QWidget;

// What an operator does with keyboard and mouse, sent straight to the widgets.
namespace UserInput {

void type(QWidget *widget, const QString &text);
void press(QWidget *widget, int key);
void click(QWidget *widget);
void clickAt(QWidget *widget, const QPoint &position);
void doubleClick(QAbstractItemView *view, const QModelIndex &index);

} // namespace UserInput
