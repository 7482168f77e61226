#pragma once

#include <QFont>

// The font the forms were laid out for: an 8-point sans-serif face whose metrics hold
// the twips layouts at 96 dots per inch. Pages keep the fonts of their own styles.
namespace DesignFont {

// "Liberation Sans", 8 points.
QFont font();
// Makes it the application's font; call once, after the application exists.
void apply();

} // namespace DesignFont
