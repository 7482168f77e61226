#include "platform/controls/LinkCaption.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the clicks that reach the caption's handlers, which watch the mouse release.
class Clicks : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ++count;
        return false;
    }
};

TEST(LinkCaption, LooksLikeALinkWhileEnabledAndEnterOrSpaceClicksIt)
{
    QWidget form;
    QLabel caption(QStringLiteral("alla c.a.:"), &form);
    QLabel inOrder(QStringLiteral("Comune"), &form);
    Clicks clicks;
    caption.installEventFilter(&clicks);
    LinkCaption::apply(&caption);
    LinkCaption::apply(&inOrder, false);
    form.show();
    caption.ensurePolished();
    const QColor link = QApplication::palette().color(QPalette::Link);
    EXPECT_EQ(caption.palette().color(QPalette::WindowText), link);
    EXPECT_TRUE(caption.font().underline());
    EXPECT_EQ(caption.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(caption.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(inOrder.focusPolicy(), Qt::NoFocus) << "kept out of a designed tab order";

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A})
        QTest::keyClick(&caption, key);
    EXPECT_EQ(clicks.count, 3);

    caption.setEnabled(false);
    caption.ensurePolished();
    EXPECT_NE(caption.palette().color(QPalette::Disabled, QPalette::WindowText), link) << "a disabled caption looks disabled";
}

} // namespace
