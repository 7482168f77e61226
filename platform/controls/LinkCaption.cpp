#include "platform/controls/LinkCaption.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Enter and Space reach the caption's click handlers, which watch the mouse release.
class KeyClick : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        auto *label = static_cast<QLabel *>(watched);
        const QPointF centre = label->rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, centre, label->mapToGlobal(centre), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(label, &click);
        }
        return true;
    }
};

} // namespace

void LinkCaption::apply(QLabel *label, bool tabStop)
{
    // A disabled caption keeps the disabled look.
    label->setStyleSheet(QStringLiteral("QLabel:enabled { color: palette(link); text-decoration: underline; }"
                                        " QLabel:focus { border: 1px dotted palette(link); }"));
    label->setCursor(Qt::PointingHandCursor);
    if (tabStop)
        label->setFocusPolicy(Qt::TabFocus);
    label->installEventFilter(new KeyClick(label));
}
