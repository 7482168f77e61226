#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colours as the forms write them: 0x00BBGGRR (red in the low byte). A value with
// the top bit set names a system colour by its low byte; those come from the palette.
namespace OleColor {

constexpr quint32 SystemBit = 0x80000000u;

QColor toColor(quint32 ole, const QPalette &palette);
// With the application's palette.
QColor toColor(quint32 ole);
// The plain colour value of a colour (never a system colour).
quint32 fromColor(const QColor &color);

} // namespace OleColor
