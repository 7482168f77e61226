#pragma once

#include <QRectF>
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

// A section of a data-entry window: a borderless frame at place (twips) holding the
// separator line "shSep<index>" along its top and the caption label "shCap<index>";
// the standard layout lines the separator up with the header's.
QFrame *makeFormSection(QWidget *form, const QString &frameName, int index, const QString &caption, const QRectF &place);

// A button of a window's bottom bar, kept at its size when the window is resized.
HoverControl *makeBarButton(QWidget *bar, const char *name, const QString &caption, double leftTwips,
                            QStyle::StandardPixmap picture);
