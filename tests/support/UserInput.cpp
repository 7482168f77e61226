#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

void mouse(QWidget *widget, QEvent::Type type, const QPoint &position)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

void UserInput::type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &up);
    }
}

void UserInput::press(QWidget *widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

void UserInput::click(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    mouse(widget, QEvent::MouseButtonPress, centre);
    mouse(widget, QEvent::MouseButtonRelease, centre);
}

void UserInput::clickAt(QWidget *widget, const QPoint &position)
{
    mouse(widget, QEvent::MouseButtonPress, position);
    mouse(widget, QEvent::MouseButtonRelease, position);
}

void UserInput::doubleClick(QAbstractItemView *view, const QModelIndex &index)
{
    const QPoint centre = view->visualRect(index).center();
    QWidget *viewport = view->viewport();
    mouse(viewport, QEvent::MouseButtonPress, centre);
    mouse(viewport, QEvent::MouseButtonRelease, centre);
    mouse(viewport, QEvent::MouseButtonDblClick, centre);
    mouse(viewport, QEvent::MouseButtonRelease, centre);
}
