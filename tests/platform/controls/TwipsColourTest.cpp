#include "platform/controls/OleColor.h"
#include "platform/controls/Twips.h"

#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Twips, ConvertsAtTheLogicalResolution)
{
    struct Case
    {
        double twips;
        double dpi;
        int pixels;
    };
    const Case cases[] = {
        {1440, 96, 96}, {1440, 120, 120}, {1440, 144, 144}, {15, 96, 1},   {-30, 96, -2},
        {7, 96, 0},     {8, 96, 1},       {-8, 96, -1},     {500, 96, 33}, {10700, 96, 713},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Twips::toPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
        EXPECT_DOUBLE_EQ(Twips::fromPixels(c.pixels, c.dpi), c.pixels * 1440.0 / c.dpi);
    }

    EXPECT_DOUBLE_EQ(Twips::perPixelX(), 1440.0 / Twips::dpiX());
    QWidget parent;
    QWidget child(&parent);
    Twips::setGeometry(&child, QRectF(-30, -30, 6075, 6675));
    EXPECT_EQ(child.geometry(), QRect(Twips::toPixelsX(-30), Twips::toPixelsY(-30), Twips::toPixelsX(6075),
                                      Twips::toPixelsY(6675)));
    EXPECT_NEAR(Twips::geometry(&child).width(), 6075, Twips::perPixelX() / 2);
    // A window takes only the size, so that a dialog still opens over the window asking it.
    parent.move(40, 50);
    Twips::setGeometry(&parent, QRectF(0, 0, 3225, 1800));
    EXPECT_EQ(parent.pos(), QPoint(40, 50));
    EXPECT_EQ(parent.size(), QSize(Twips::toPixelsX(3225), Twips::toPixelsY(1800)));
    QWidget window;
    Twips::setGeometry(&window, QRectF(0, 0, 3225, 1800));
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved)) << "left for Qt to place";
    EXPECT_GT(Twips::scrollBarWidth(), 0);
}

TEST(OleColor, PlainAndSystemColours)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(10, 11, 12));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(13, 14, 15));

    struct Case
    {
        quint32 ole;
        QColor colour;
    };
    const Case cases[] = {
        {0x984E00, QColor(0x00, 0x4E, 0x98)},   // dark blue of the title line
        {0xF8E4D8, QColor(0xD8, 0xE4, 0xF8)},   // light blue of the caption box
        {0xD9FFDA, QColor(218, 255, 217)},
        {0x000000FF, QColor(255, 0, 0)},
        {0x01FFFFFF, QColor(255, 255, 255)},   // the high byte of a plain colour is no colour
        {0x80000001, QColor(1, 2, 3)},         // desktop
        {0x8000000D, QColor(4, 5, 6)},         // highlight
        {0x8000000F, QColor(7, 8, 9)},         // button face
        {0x8000000C, QColor(10, 11, 12)},      // application workspace
        {0x80000011, QColor(13, 14, 15)},      // grey text
        {0x800000FF, QColor(Qt::black)},       // no such system colour
    };
    for (const Case &c : cases)
        EXPECT_EQ(OleColor::toColor(c.ole, palette), c.colour) << std::hex << c.ole;

    EXPECT_EQ(OleColor::fromColor(QColor(218, 255, 217)), 0xD9FFDAu);
    EXPECT_EQ(OleColor::toColor(OleColor::fromColor(QColor(12, 34, 56))), QColor(12, 34, 56));
    EXPECT_EQ(OleColor::toColor(0x80000005), QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
}

} // namespace
