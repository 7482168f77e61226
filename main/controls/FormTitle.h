#pragma once

#include <QRectF>
#include <QString>
#include <QStyle>

class HoverControl;
class QFrame;
class QLabel;
class QWidget;
class QXTextBox;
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

// A caption and its box in a section laid out by a grid: the caption at (row, column), the
// box after it over span * 2 - 1 columns; a code of five characters or fewer gets a box of
// its size, any other box never less than ten characters of a code. A hint, when given, is a second label under the caption.
QXTextBox *makeFormBox(QWidget *frame, const char *name, const char *labelName, const QString &caption, int maxLength,
                       int row, int column, int span = 1, const QString &hint = QString());

// A look-up's description in a section laid out by a grid, over span columns from (row,
// column): it shows in the room the grid gives it and never takes the boxes' room, however
// long a description it is given.
QLabel *makeFormDescription(QWidget *frame, const char *name, int row, int column, int span);

// A caption, and a box of that format (0 integer, 1 text, 2 date) and maximum length, at
// their design place (twips).
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRectF &place);
QXTextBox *makeTextBox(QWidget *parent, const char *name, int format, int maxLength, const QRectF &place);

// A button of a window's bottom bar, kept at its size when the window is resized.
HoverControl *makeBarButton(QWidget *bar, const char *name, const QString &caption, double leftTwips,
                            QStyle::StandardPixmap picture);
