#include "platform/controls/Twips.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <cmath>

namespace Twips {

namespace {

double screenDpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
}

} // namespace

double dpiX() { return screenDpi(true); }
double dpiY() { return screenDpi(false); }
double perPixelX() { return PerInch / dpiX(); }
double perPixelY() { return PerInch / dpiY(); }

int toPixels(double twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / PerInch));
}

double fromPixels(int pixels, double dpi)
{
    return pixels * PerInch / dpi;
}

int toPixelsX(double twips) { return toPixels(twips, dpiX()); }
int toPixelsY(double twips) { return toPixels(twips, dpiY()); }
double fromPixelsX(int pixels) { return fromPixels(pixels, dpiX()); }
double fromPixelsY(int pixels) { return fromPixels(pixels, dpiY()); }

QRect toPixels(const QRectF &twips)
{
    return QRect(toPixelsX(twips.x()), toPixelsY(twips.y()), toPixelsX(twips.width()), toPixelsY(twips.height()));
}

QRectF fromPixels(const QRect &pixels)
{
    return QRectF(fromPixelsX(pixels.x()), fromPixelsY(pixels.y()), fromPixelsX(pixels.width()),
                  fromPixelsY(pixels.height()));
}

QRectF geometry(const QWidget *widget)
{
    return fromPixels(widget->geometry());
}

void setGeometry(QWidget *widget, const QRectF &twips)
{
    // A window keeps only its size: placed by code, a dialog would open in the screen's
    // corner instead of over the window that asks it.
    if (widget->isWindow()) {
        widget->resize(toPixels(twips).size());
        return;
    }
    widget->setGeometry(toPixels(twips));
}

int scrollBarWidth()
{
    const int pixels = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return static_cast<int>(std::lround(pixels * perPixelX()));
}

} // namespace Twips
