/*
 * Lays out the header, button bar, grid and lower panel of a window, finding the controls by
 * object name and measuring in twips. The builders return lists of steps that do nothing until
 * runAll or runEach calls them, so a look-up or measurement sees the window as the earlier steps
 * left it. Order therefore matters: the line is centred on the title strip, the header text
 * follows the line, the caption box follows the text, and the grid follows strip and line. runAll
 * lets the first KvError through to the caller, while runEach skips the failed step and goes on.
 */
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QFrame>
#include <QMdiSubWindow>
#include <algorithm>
#include <functional>

namespace {

// OLE colours with red in the lowest byte: DarkBlue is red 0x00, green 0x4E, blue 0x98. Desktop
// has the high bit set and so stands for a system colour, which follows the user's settings.
constexpr quint32 Desktop = 0x80000001;
constexpr quint32 DarkBlue = 0x984E00;
constexpr quint32 LightBlue = 0xF8E4D8;

using Step = std::function<void()>;

// Searches nested containers as well, so a control inside a frame is found. The result is not
// null: a missing control, or a null window, throws.
QWidget *child(QWidget *window, const QString &name)
{
    QWidget *found = window ? window->findChild<QWidget *>(name) : nullptr;
    if (!found)
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il form %1 non ha il controllo %2.").arg(window ? window->objectName() : QString(), name));
    return found;
}

// A control that exists but is of another class throws TypeMismatch, which tells it apart from a
// missing one, reported by child as InvalidCall.
Shape *shape(QWidget *window, const QString &name)
{
    auto *found = qobject_cast<Shape *>(child(window, name));
    if (!found)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Il controllo %1 non è una forma.").arg(name));
    return found;
}

QRectF twips(QWidget *widget) { return Twips::geometry(widget); }

// Moves the whole rectangle, so the width is kept. setTop works the same way with the height,
// while setWidth and setHeight leave the top left corner in place and move the opposite edge.
void setLeft(QWidget *widget, double left)
{
    QRectF area = twips(widget);
    area.moveLeft(left);
    Twips::setGeometry(widget, area);
}

void setTop(QWidget *widget, double top)
{
    QRectF area = twips(widget);
    area.moveTop(top);
    Twips::setGeometry(widget, area);
}

void setWidth(QWidget *widget, double width)
{
    QRectF area = twips(widget);
    area.setWidth(width);
    Twips::setGeometry(widget, area);
}

void setHeight(QWidget *widget, double height)
{
    QRectF area = twips(widget);
    area.setHeight(height);
    Twips::setGeometry(widget, area);
}

QWidget *container(QWidget *widget)
{
    if (!widget->parentWidget())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il controllo %1 non è dentro un form.").arg(widget->objectName()));
    return widget->parentWidget();
}

// Aligned to the top or the bottom of its container, across its whole width.
void align(QWidget *widget, bool top)
{
    const QRectF inside = Twips::fromPixels(QRect(QPoint(0, 0), container(widget)->size()));
    QRectF area = twips(widget);
    area.moveLeft(0);
    area.setWidth(inside.width());
    // The bottom position is worked out from the widget's present height, which must therefore be
    // set beforehand: 855 high in a container of 6000 gives a top of 5145.
    area.moveTop(top ? 0 : inside.height() - area.height());
    Twips::setGeometry(widget, area);
}

// A widget that is not a QFrame has no shadow to change and is passed over without an error;
// setNoBorder treats it likewise.
void setFlat(QWidget *widget)
{
    if (auto *frame = qobject_cast<QFrame *>(widget))
        frame->setFrameShadow(QFrame::Plain);
}

void setNoBorder(QWidget *widget)
{
    if (auto *frame = qobject_cast<QFrame *>(widget))
        frame->setFrameShape(QFrame::NoFrame);
}

// The window's outer height: the sub-window's when it lies in one.
double outerHeight(QWidget *window)
{
    const QWidget *outer = qobject_cast<QMdiSubWindow *>(window->parentWidget()) ? window->parentWidget() : window;
    return Twips::fromPixelsY(outer->frameGeometry().height());
}

// A flat, borderless picture box across the top or the bottom of the window.
QList<Step> strip(QWidget *w, const QString &name, double height, bool top)
{
    // The steps run after this function has returned, so they capture the name and the height by
    // value; references would point to variables that are gone. The height comes before the
    // alignment, which needs it for a bottom strip.
    return {
        [=] { setHeight(child(w, name), height); },
        [=] { align(child(w, name), top); },
        [=] { setFlat(child(w, name)); },
        [=] { setNoBorder(child(w, name)); },
    };
}

QList<Step> titleStrip(QWidget *w)
{
    return strip(w, QStringLiteral("titolo"), 650, true);
}

QList<Step> separatorLine(QWidget *w)
{
    return {
        [w] { setWidth(child(w, "shSepTitolo"), 10700); },
        [w] { setHeight(child(w, "shSepTitolo"), 45); },
        [w] { shape(w, "shSepTitolo")->setBackColor(Desktop); },
        [w] { shape(w, "shSepTitolo")->setFillColor(DarkBlue); },
        [w] { setTop(child(w, "shSepTitolo"), 210); },
        [w] {
            QWidget *line = child(w, "shSepTitolo");
            // In a title strip 12000 wide, a line of 10700 starts at (12000 - 10700) / 2 = 650.
            // Both widths must be set by now, so titleStrip has to run before this list.
            setLeft(line, (twips(child(w, "titolo")).width() - twips(line).width()) / 2);
        },
    };
}

QList<Step> headerText(QWidget *w)
{
    // The text takes its place from the line: with the line's top at 210 its own top is 105, and
    // its left and width are the same as the line's.
    return {
        [w] { setWidth(child(w, "LblHeaders"), twips(child(w, "shSepTitolo")).width()); },
        [w] { setTop(child(w, "LblHeaders"), twips(child(w, "shSepTitolo")).top() / 2); },
        [w] { setLeft(child(w, "LblHeaders"), twips(child(w, "shSepTitolo")).left()); },
        [w] {
            QWidget *label = child(w, "LblHeaders");
            QFont font = label->font();
            font.setPointSizeF(8);
            label->setFont(font);
        },
        [w] {
            QWidget *label = child(w, "LblHeaders");
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, OleColor::toColor(Desktop));
            label->setPalette(palette);
            // The title is read over both shapes.
            label->raise();
        },
    };
}

QList<Step> captionBox(QWidget *w)
{
    // The box covers the middle third of the header text and is centred on the line's top, 35
    // lower. With the line at 210 and a height of 320, its top is 210 - 160 + 35 = 85. The height
    // and width steps must precede the placing ones.
    return {
        [w] { shape(w, "shTitolo")->setBackColor(Desktop); },
        [w] { shape(w, "shTitolo")->setFillColor(LightBlue); },
        [w] { shape(w, "shTitolo")->setBorderColor(Desktop); },
        [w] { shape(w, "shTitolo")->setBorderWidth(1); },
        [w] { setHeight(child(w, "shTitolo"), 320); },
        [w] { setWidth(child(w, "shTitolo"), twips(child(w, "LblHeaders")).width() / 3); },
        [w] {
            QWidget *box = child(w, "shTitolo");
            setTop(box, twips(child(w, "shSepTitolo")).top() - twips(box).height() / 2 + 35);
        },
        [w] {
            const QRectF label = twips(child(w, "LblHeaders"));
            setLeft(child(w, "shTitolo"), label.left() + label.width() / 3);
        },
    };
}

QList<Step> buttonBar(QWidget *w)
{
    return strip(w, QStringLiteral("Bottoniera"), 855, false);
}

// The grid under the header, as wide as the header's line.
QList<Step> gridPlace(QWidget *w)
{
    // The title strip lies at the top of its container, so its height is also where the grid
    // starts: 650.
    return {
        [w] { setTop(child(w, "gridGeneric"), twips(child(w, "titolo")).height()); },
        [w] { setLeft(child(w, "gridGeneric"), twips(child(w, "shSepTitolo")).left()); },
        [w] { setWidth(child(w, "gridGeneric"), twips(child(w, "shSepTitolo")).width()); },
    };
}

// Above the button bar.
double freeHeight(QWidget *w)
{
    // For a window of 8000 this leaves 8000 - (650 + 855) = 6495. The outer height includes the
    // title bar, and both strips must already have their heights.
    return outerHeight(w) - (twips(child(w, "titolo")).height() + twips(child(w, "Bottoniera")).height());
}

// A failing step ends the run, and the steps before it stay done.
void runAll(const QList<Step> &steps)
{
    for (const Step &step : steps)
        step();
}

void runEach(const QList<Step> &steps)
{
    for (const Step &step : steps) {
        try {
            // Steps that read a missing control fail with it: without shSepTitolo the header text
            // keeps its place and width but still gets its font and colour. Exceptions other than
            // KvError are not held back.
            step();
        } catch (const KvError &) {
            // A window without this control is laid out as far as its controls go.
        }
    }
}

} // namespace

namespace Utility {

void LayoutFormDataEntry(QWidget *window)
{
    runAll(titleStrip(window) + separatorLine(window) + headerText(window) + captionBox(window));
}

void LayoutFormGrid(QWidget *window)
{
    QWidget *w = window;
    // The grid's height is set after both strips, whose heights freeHeight reads; a window of 8000
    // gives 6495 - 300 = 6195.
    runEach(buttonBar(w) + titleStrip(w) + separatorLine(w) + gridPlace(w)
            + QList<Step>{[w] { setHeight(child(w, "gridGeneric"), freeHeight(w) - 300); }} + headerText(w) + captionBox(w));
}

void LayoutFormGridPannello(QWidget *window)
{
    QWidget *w = window;
    runAll(buttonBar(w) + titleStrip(w) + separatorLine(w));
    // Measured once the strips have their heights, and used for both grid and panel so that the
    // two shares come from the same figure. With 6495 free, the grid gets 3897; the panel starts
    // at 650 + 3897 + 20 = 4567 and gets 40% of 6315, that is 2526.
    const double free = freeHeight(w);
    runAll(gridPlace(w));
    QWidget *grid = child(w, "gridGeneric");
    setHeight(grid, 60 * free / 100);
    QWidget *panel = child(w, "WebBrowser1");
    setTop(panel, twips(child(w, "titolo")).height() + twips(grid).height() + 20);
    setLeft(panel, twips(child(w, "shSepTitolo")).left());
    setWidth(panel, twips(child(w, "shSepTitolo")).width());
    setHeight(panel, 40 * (free - 180) / 100);
    runAll(headerText(w) + captionBox(w));
}

void LayoutFormSeparatorCaption(QWidget *window, Shape *separator, QWidget *caption)
{
    try {
        if (!separator || !caption)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Mancano la linea o l'etichetta della sezione."));
        // The header line must be laid out first, as its left, width and height are copied here.
        const QRectF header = twips(child(window, "shSepTitolo"));
        QWidget *frame = container(separator);
        // A position counts from the control's own container, so the frame's left is taken off.
        // With the header line at 650 and a frame at 400, the separator starts at 250; in a frame
        // 9000 wide it is cut from 10700 to 8750.
        const double left = header.left() - (frame == window ? 0 : twips(frame).left());
        setLeft(separator, left);
        setHeight(separator, header.height());
        // Never past its own frame's edge, where a larger window would show it cut.
        setWidth(separator, std::min(header.width(), twips(frame).width() - left));
        separator->setFillColor(DarkBlue);
        separator->setBackColor(Desktop);
        separator->setDrawMode(Shape::CopyPen);
        setLeft(caption, twips(separator).left() + 100);
        // The caption reads over the line, which it interrupts for its own width only.
        caption->setAutoFillBackground(true);
        // The width follows the caption's text and font, so both must be set before this call; a
        // later change of text would not resize it.
        caption->resize(caption->sizeHint().width(), caption->height());
        caption->raise();
    } catch (const KvError &error) {
        // Failures are reported here and not thrown, so the caller goes on with what was placed up
        // to then.
        ErrorReporter::instance().Report(error, ErrorSource(QStringLiteral("LayoutFormSeparatorCaption")), ErrorEntry::Failure,
                                         true);
    }
}

QString fnConcatenaCollection(const QList<KvValue> &collection, const QString &separator)
{
    QString text;
    const qsizetype count = collection.size();
    for (qsizetype i = 0; i < count; ++i) {
        // The separator depends on the text built so far, not on the position: empty items at the
        // start add none, later ones do. With a comma, the items "", "a", "", "b" give "a,,b".
        if (!text.isEmpty())
            text += separator;
        text += collection.at(i).toString();
    }
    return text;
}

} // namespace Utility
