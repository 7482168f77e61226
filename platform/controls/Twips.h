#pragma once

#include <QRect>
#include <QRectF>

class QWidget;

// Positions and sizes of the forms are given in twips: 1440 to the inch at the
// screen's logical resolution.
namespace Twips {

constexpr double PerInch = 1440.0;

// Logical dots per inch of the primary screen (96 without a screen).
double dpiX();
double dpiY();
// Twips per pixel (15 at 96 dpi).
double perPixelX();
double perPixelY();

// Rounded to the nearest pixel, halves away from zero.
int toPixels(double twips, double dpi);
double fromPixels(int pixels, double dpi);
int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);
QRect toPixels(const QRectF &twips);
QRectF fromPixels(const QRect &pixels);

// A widget's position in its parent and its size, in twips.
QRectF geometry(const QWidget *widget);
// A window keeps its position: only its size is set.
void setGeometry(QWidget *widget, const QRectF &twips);

// Width of a vertical scroll bar in whole twips, by the application's style.
int scrollBarWidth();

} // namespace Twips
