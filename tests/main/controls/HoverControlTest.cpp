/*
 * Sends mouse events straight to a HoverControl and judges the result by its painted pixels and by
 * the signals it emits. The fixture paints the button pure green with black text and an empty
 * caption, so that frame, red picture and caption can be told apart by colour alone. Signals are
 * appended to one list, which lets a test check their order as well as their number. Every look at
 * the face grabs a new image, so a helper's answer holds for that moment only.
 */
#include "main/controls/HoverControl.h"
#include "platform/controls/OleColor.h"

#include <QApplication>
#include <QImage>
#include <QMetaClassInfo>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Pure colours, so that pixels can be compared exactly. Green is also the same value whether red
// or blue is the lowest byte.
const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);

class Button : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes (60, 30), where the helpers press by default, the centre of the button.
        button.resize(120, 60);
        button.setBackColor(0x00FF00);
        button.setForeColor(0x000000);
        // Removes the default caption, whose dark pixels have no place in the frame and picture
        // checks.
        button.setCaption(QString());
        QObject::connect(&button, &HoverControl::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(&button, &HoverControl::DblClick, [this] { events << QStringLiteral("DblClick"); });
        QObject::connect(&button, &HoverControl::MouseDown,
                         [this](int b, int, float, float) { events << QStringLiteral("MouseDown%1").arg(b); });
        QObject::connect(&button, &HoverControl::MouseUp,
                         [this](int b, int, float, float) { events << QStringLiteral("MouseUp%1").arg(b); });
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton which, Qt::MouseButtons held)
    {
        // held is the button state after the event: a left press carries LeftButton, its release
        // NoButton. sendEvent delivers at once, so the control has reacted when this returns.
        QMouseEvent event(type, at, button.mapToGlobal(at), which, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
    }
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton) { mouse(QEvent::MouseMove, at, Qt::NoButton, held); }
    void pressLeft() { mouse(QEvent::MouseButtonPress, QPoint(60, 30), Qt::LeftButton, Qt::LeftButton); }
    void releaseLeft(QPoint at = QPoint(60, 30)) { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

    // grab() renders the widget without needing it on screen.
    QImage face() { return button.grab().toImage(); }
    // The frame's top-left and bottom-right corners: the highlight first when raised.
    QString look()
    {
        const QImage image = face();
        // Row 5 is sampled at x 1 and at the last column, 119 for the fixture's width, which is
        // enough to tell the three frames apart.
        const QRgb topLeft = image.pixel(1, 5), bottomRight = image.pixel(button.width() - 1, 5);
        const QRgb light = OleColor::toColor(0x80000014u).rgb(), dark = OleColor::toColor(0x80000010u).rgb();
        // Without a frame both samples show the green background.
        if (topLeft == Green.rgb() && bottomRight == Green.rgb())
            return QStringLiteral("flat");
        if (topLeft == light && bottomRight == dark)
            return QStringLiteral("raised");
        if (topLeft == dark && bottomRight == light)
            return QStringLiteral("sunken");
        return QStringLiteral("other");
    }
    // Top-left corner of the red picture.
    QPoint picture()
    {
        const QImage image = face();
        // Scans row by row, so the first red pixel of a filled rectangle is its top-left corner.
        // (-1, -1) means no red was found.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == Red)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }
    // First and last rows holding caption pixels.
    std::pair<int, int> captionRows()
    {
        const QImage image = face();
        int first = -1, last = -1;
        // Two pixels on every side are left out, so the frame is not taken for text.
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (image.pixelColor(x, y).lightness() < 100) {
                    if (first < 0)
                        first = y;
                    last = y;
                    // One dark pixel settles the row; only the inner loop ends here.
                    break;
                }
        return {first, last};
    }

    HoverControl button;
    QStringList events;
};

QPixmap redPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Red);
    return pixmap;
}

TEST_F(Button, HoverRaisesTheFrameUntilTheMouseLeaves)
{
    EXPECT_EQ(look().toStdString(), "flat");
    move(QPoint(10, 10));
    EXPECT_EQ(look().toStdString(), "raised");
    move(QPoint(20, 20));
    EXPECT_EQ(look().toStdString(), "raised");
    // No leave event is sent: a move at x 200, beyond the 120 pixel width, is what ends the hover.
    move(QPoint(200, 20));
    EXPECT_EQ(look().toStdString(), "flat");

    // Dragging with the left button alone changes nothing, even across the edge.
    move(QPoint(200, 20), Qt::LeftButton);
    move(QPoint(20, 20), Qt::LeftButton);
    EXPECT_EQ(look().toStdString(), "flat");
}

TEST_F(Button, LeftPressSinksTheFaceAndTheClickRaisesIt)
{
    button.setImage(redPicture(16, 16));
    // Taken before the press, as the base for the one pixel shift of the sunken face.
    const QPoint resting = picture();
    pressLeft();
    EXPECT_EQ(look().toStdString(), "sunken");
    EXPECT_EQ(picture(), resting + QPoint(1, 1));
    button.repaint();
    EXPECT_EQ(look().toStdString(), "sunken") << "a paint keeps the pressed face";
    releaseLeft();
    // The mouse is still over the button after the release, so it goes back to raised and not to
    // flat.
    EXPECT_EQ(look().toStdString(), "raised");
    EXPECT_EQ(picture(), resting);
    EXPECT_EQ(events, (QStringList{"MouseDown1", "MouseUp1", "Click"}));

    events.clear();
    pressLeft();
    releaseLeft(QPoint(300, 30));
    EXPECT_EQ(look().toStdString(), "flat");
    EXPECT_EQ(events, (QStringList{"MouseDown1", "MouseUp1"})) << "released elsewhere: no click";

    events.clear();
    // Another button is announced by its number but neither sinks nor raises the face.
    mouse(QEvent::MouseButtonPress, QPoint(60, 30), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(look().toStdString(), "flat");
    EXPECT_EQ(events, (QStringList{"MouseDown2"}));
}

TEST_F(Button, DoubleClickPressesWithoutASecondClick)
{
    pressLeft();
    releaseLeft();
    // Qt sends a double-click event in place of the second press, so there is no second
    // MouseDown1, and the release after it must not add a Click.
    mouse(QEvent::MouseButtonDblClick, QPoint(60, 30), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(look().toStdString(), "sunken");
    releaseLeft();
    EXPECT_EQ(events, (QStringList{"MouseDown1", "MouseUp1", "Click", "DblClick", "MouseUp1"}));
}

TEST_F(Button, DisabledButtonNeitherHoversNorPresses)
{
    button.setEnabled(false);
    move(QPoint(10, 10));
    pressLeft();
    EXPECT_EQ(look().toStdString(), "flat");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Button, CaptionIsCentredWithoutPictureAndAtTheBottomWithOne)
{
    button.resize(120, 80);
    button.setCaption(QStringLiteral("Nuovo"));
    const auto [top, bottom] = captionRows();
    // captionRows() gives -1 when it finds no text, which would make the next check meaningless.
    ASSERT_GE(top, 0);
    // top + bottom is twice the middle row: centred in 80 pixels the sum is 80, and a tolerance of
    // 8 lets the middle stray by 4.
    EXPECT_NEAR(top + bottom, 80, 8) << "centred vertically";

    button.setImage(redPicture(16, 16));
    const auto [lowTop, lowBottom] = captionRows();
    // The last text row has to fall within one line height of the bottom margin of 2 pixels.
    EXPECT_GT(lowBottom, 80 - 2 - QFontMetrics(button.font()).height());
    EXPECT_LT(picture().y() + 16, lowTop + 2) << "the picture stands above the caption";
}

TEST_F(Button, PictureLargerThanTheButtonStartsTwoPixelsIn)
{
    // Plain centring would put the corner at (120 - 400) / 2 = -140; the position must stop at 2
    // instead.
    button.setImage(redPicture(400, 400));
    EXPECT_EQ(picture(), QPoint(2, 2));
}

TEST_F(Button, SingleLineCutsWhereWrappingBreaks)
{
    // Too narrow for both words, so the caption must either be cut or wrapped.
    button.resize(60, 80);
    button.setCaption(QStringLiteral("Ripristina tutto"));
    const auto [singleTop, singleBottom] = captionRows();
    button.setSingleLine(false);
    const auto [wrappedTop, wrappedBottom] = captionRows();
    const int line = QFontMetrics(button.font()).height();
    // The distance from first to last dark row stays under one line height for a single line and
    // exceeds it for two.
    EXPECT_LT(singleBottom - singleTop, line) << "one line, cut";
    EXPECT_GT(wrappedBottom - wrappedTop, line) << "two lines";
}

TEST_F(Button, DesignPropertiesWriteOnlyWhatDiffers)
{
    // A new control, because SetUp has already changed the properties of the fixture's button.
    HoverControl fresh;
    EXPECT_EQ(fresh.caption(), QStringLiteral("Hover Button"));
    EXPECT_TRUE(fresh.WriteProperties().isEmpty());
    fresh.ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Elimina")}, {QStringLiteral("SingleLine"), false}});
    const QVariantMap bag = fresh.WriteProperties();
    // A QVariantMap keeps its keys sorted, so the order here does not depend on the order of
    // reading or writing.
    EXPECT_EQ(bag.keys(), (QStringList{"Caption", "SingleLine"}));
    EXPECT_EQ(fresh.metaObject()->classInfo(fresh.metaObject()->indexOfClassInfo("TypeName")).value(),
              QByteArray("HoverControl"));
}

} // namespace
