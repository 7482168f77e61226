#pragma once

#include <QString>
#include <QStyle>

class HoverControl;
class QFrame;
class QLabel;
class QWidget;
class Shape;

// The title bar a window opens with: the frame "titolo" with its two shapes and the
// caption "LblHeaders", as the standard layout expects them.
struct FormTitle
{
    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
};

// widthTwips: the window's design width.
FormTitle makeFormTitle(QWidget *form, double widthTwips);

// A button of a window's bottom bar, kept at its size when the window is resized.
HoverControl *makeBarButton(QWidget *bar, const char *name, const QString &caption, double leftTwips,
                            QStyle::StandardPixmap picture);
