#include "tests/support/WindowCheck.h"
#include "platform/common/ITextBox.h"
#include "platform/navigator/NavigatorWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

namespace {

QString nameOf(const QWidget *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : control->objectName();
}

bool sameName(const QString &a, const char *b)
{
    return a.compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

QString plain(QString text)
{
    // A single "&" marks the access key and takes no room.
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

QString size(int width, int height)
{
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

// Containers whose children are the form's own controls; every other widget places
// the parts it is made of itself.
bool holdsControls(const QWidget *widget)
{
    const char *kind = widget->metaObject()->className();
    return qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0 || qobject_cast<const QGroupBox *>(widget);
}

void checkLabel(const QLabel *label, QStringList &found)
{
    if (label->text().isEmpty())
        return;
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            found << QStringLiteral("%1: the text wraps to %2 pixels of height, the label is %3").arg(nameOf(label)).arg(needed).arg(label->height());
        return;
    }
    const QSize needed = label->minimumSizeHint();
    if (needed.width() > label->width() || needed.height() > label->height())
        found << QStringLiteral("%1: \"%2\" needs %3, the label is %4")
                     .arg(nameOf(label), label->text(), size(needed.width(), needed.height()), size(label->width(), label->height()));
}

void checkButton(const QAbstractButton *button, QStringList &found)
{
    const QString text = plain(button->text());
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(button->font());
    int width = 0;
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        width = button->sizeHint().width();
    } else {
        const QStyle *style = button->style();
        width = metrics.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (!button->icon().isNull())
            width += button->iconSize().width() + 4;
    }
    const int height = metrics.height();
    if (width > button->width() || height > button->height())
        found << QStringLiteral("%1: \"%2\" needs %3, the control is %4")
                     .arg(nameOf(button), text, size(width, height), size(button->width(), button->height()));
}

void checkGroupBox(const QGroupBox *box, QStringList &found)
{
    const QString title = plain(box->title());
    if (title.isEmpty())
        return;
    const int width = QFontMetrics(box->font()).horizontalAdvance(title) + 12;
    if (width > box->width())
        found << QStringLiteral("%1: the title \"%2\" needs %3 pixels, the frame is %4").arg(nameOf(box), title).arg(width).arg(box->width());
}

// The bar buttons: a picture over a caption, drawn inside a 2-pixel edge.
void checkHoverControl(const QWidget *control, QStringList &found)
{
    const QString caption = control->property("caption").toString();
    if (caption.isEmpty())
        return;
    const QFontMetrics metrics(control->font());
    const int inside = control->width() - 4;
    for (const QString &line : caption.split(QLatin1Char('\n')))
        if (metrics.horizontalAdvance(line) > inside)
            found << QStringLiteral("%1: \"%2\" needs %3 pixels, the button has %4").arg(nameOf(control), line).arg(metrics.horizontalAdvance(line)).arg(inside);
}

// A box shows at most this many characters of a value on its line without scrolling:
// a tax code's length.
constexpr int shownCharacters = 16;

// The first characters of a one-line value must show in the box, whose edit keeps its
// document margin on either side.
void checkShownValue(const QWidget *box, const QString &value, const QFont &font, int room, QStringList &found)
{
    const QString shown = value.section(QLatin1Char('\n'), 0, 0).left(shownCharacters);
    const int needed = QFontMetrics(font).horizontalAdvance(shown);
    if (!shown.isEmpty() && needed > room)
        found << QStringLiteral("%1: \"%2\" needs %3 pixels on its line, the box shows %4").arg(nameOf(box), shown).arg(needed).arg(room);
}

// A text box must be high enough for a line of its font inside its frame, and a box of
// one line wide enough for the start of its value.
void checkTextBox(const QWidget *box, QStringList &found)
{
    const int line = QFontMetrics(box->font()).height();
    const int needed = line + 2;
    if (box->height() < needed)
        found << QStringLiteral("%1: a line of text needs %2 pixels of height, the box is %3").arg(nameOf(box)).arg(needed).arg(box->height());
    if (box->height() >= 2 * line)
        return;
    if (auto *edit = box->findChild<const QPlainTextEdit *>(QStringLiteral("Txt"), Qt::FindDirectChildrenOnly))
        checkShownValue(box, edit->toPlainText(), edit->font(),
                        edit->viewport()->width() - 2 * int(edit->document()->documentMargin()), found);
    else if (auto *lineEdit = qobject_cast<const QLineEdit *>(box); lineEdit && lineEdit->echoMode() == QLineEdit::Normal)
        checkShownValue(box, lineEdit->text(), lineEdit->font(), lineEdit->contentsRect().width() - 4, found);
}

void checkText(const QWidget *control, QStringList &found)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        checkLabel(label, found);
    else if (auto *button = qobject_cast<const QAbstractButton *>(control))
        checkButton(button, found);
    else if (auto *box = qobject_cast<const QGroupBox *>(control))
        checkGroupBox(box, found);
    else if (control->inherits("HoverControl"))
        checkHoverControl(control, found);
    else if (qobject_cast<const QLineEdit *>(control) || control->inherits("QXTextBox"))
        checkTextBox(control, found);
}

void checkPlace(const QWidget *control, QStringList &found)
{
    const QRect area = control->parentWidget()->rect();
    const QRect at = control->geometry();
    // A pixel of rounding from twips is no fault.
    if (!area.adjusted(-1, -1, 1, 1).contains(at))
        found << QStringLiteral("%1: at %2,%3 %4 lies outside %5 (%6)")
                     .arg(nameOf(control))
                     .arg(at.x())
                     .arg(at.y())
                     .arg(size(at.width(), at.height()), nameOf(control->parentWidget()), size(area.width(), area.height()));
}

// A control that shows a text of its own: a caption with its text, a button, a text box.
bool showsText(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QLineEdit *>(control)
        || control->inherits("QXTextBox");
}

// Two controls with texts of their own must not cover each other (a pixel of rounding
// from twips is no fault).
void checkOverlaps(const QList<const QWidget *> &shown, QStringList &found)
{
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QRect common = shown[i]->geometry().intersected(shown[j]->geometry());
            if (common.width() > 1 && common.height() > 1)
                found << QStringLiteral("%1 and %2 cover each other over %3").arg(nameOf(shown[i]), nameOf(shown[j]), size(common.width(), common.height()));
        }
}

void walk(const QWidget *container, const QWidget *root, QStringList &found)
{
    QList<const QWidget *> texts;
    for (QObject *child : container->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow() || !control->isVisibleTo(root))
            continue;
        checkText(control, found);
        checkPlace(control, found);
        if (showsText(control))
            texts << control;
        if (auto *tabs = qobject_cast<const QTabWidget *>(control)) {
            if (tabs->currentWidget())
                walk(tabs->currentWidget(), root, found);
        } else if (holdsControls(control)) {
            walk(control, root, found);
        }
    }
    checkOverlaps(texts, found);
}

// A value as long as the field holds (a short one when the box sets no limit), in the
// characters its format takes: a code's capitals and digits for a text.
QString typicalValue(int format, int maxLength)
{
    // Without a limit the field's length is unknown: a short word.
    const int length = maxLength > 0 ? maxLength : 4;
    switch (format) {
    case ITextBox::Date:
        return QStringLiteral("31/12/2026");
    case ITextBox::Integer:
    case ITextBox::Number:
        return QStringLiteral("9").repeated(std::min(length, 9));
    default: {
        const QString code = QStringLiteral("RSSMRA80A01H501U");
        return code.repeated(length / code.size() + 1).left(length);
    }
    }
}

void fillControls(QWidget *container, const QWidget *root)
{
    for (QObject *child : container->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow() || !control->isVisibleTo(root))
            continue;
        if (auto *box = dynamic_cast<ITextBox *>(control)) {
            // A box narrower than two characters is a focus stop, which holds no value.
            if (control->width() < 2 * QFontMetrics(control->font()).height())
                continue;
            // The value shows; the form hears nothing of it.
            const QSignalBlocker quiet(control);
            box->setText(typicalValue(box->format(), control->property("MaxLength").toInt()));
        } else if (auto *lineEdit = qobject_cast<QLineEdit *>(control)) {
            const QSignalBlocker quiet(lineEdit);
            lineEdit->setText(typicalValue(ITextBox::Text, std::min(lineEdit->maxLength(), shownCharacters)));
        } else if (auto *label = qobject_cast<QLabel *>(control);
                   label && label->text().isEmpty() && label->pixmap().isNull() && label->width() > 2 * label->height()
                   && label->objectName() != QLatin1String("LblHeaders")) {
            // A square one holds a picture.
            // The longest of the reporting-party kinds, as long as look-ups' descriptions go.
            label->setText(QStringLiteral("Dottore commercialista ed esperto contabile"));
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(control)) {
            if (tabs->currentWidget())
                fillControls(tabs->currentWidget(), root);
        } else if (holdsControls(control)) {
            fillControls(control, root);
        }
    }
}

} // namespace

namespace WindowCheck {

void fill(QWidget *window)
{
    fillControls(window, window);
    // The layouts take the new texts in before anything is measured.
    QApplication::processEvents();
}


QStringList problems(QWidget *window)
{
    QStringList found;
    walk(window, window, found);
    for (const QLabel *header : window->findChildren<QLabel *>(QStringLiteral("LblHeaders")))
        if (header->isVisibleTo(window) && header->text().trimmed().isEmpty())
            found << QStringLiteral("LblHeaders: the header band has no title");
    return found;
}

QStringList sizeProblems(const NavigatorWindow *window, const QMdiArea *area)
{
    QStringList found;
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return found;
    const QString title = window->windowTitle().trimmed();
    if (title.isEmpty())
        found << QStringLiteral("the window's bar has no title");
    // A caption is words for the operator, never the name of a class or a file of the program.
    static const QRegularExpression programName(QStringLiteral("_|@|\\.(?i:tmp)\\b|^[a-z]+[A-Z]\\w*$"));
    if (title.contains(programName) || (window->form() && sameName(title, window->form()->metaObject()->className())))
        found << QStringLiteral("the window's title \"%1\" is a name of the program, not a caption").arg(title);
    if (window->isMaximized() != window->opensMaximized())
        found << (window->isMaximized() ? QStringLiteral("the window opened maximised instead of at its design size")
                                        : QStringLiteral("the window opened at its design size instead of maximised"));
    if (window->isMaximized())
        return found;
    const QSize room = area->viewport()->size();
    const QWidget *shown = window->widget();
    const QSize design = window->designSize();
    const QSize frame = window->size() - shown->size();
    const bool fits = design.width() + frame.width() <= room.width() && design.height() + frame.height() <= room.height();
    if (fits && (shown->width() < design.width() || shown->height() < design.height()))
        found << QStringLiteral("the window shows %1 of a form designed %2 in an area of %3")
                     .arg(size(shown->width(), shown->height()), size(design.width(), design.height()), size(room.width(), room.height()));
    if (!QRect(QPoint(0, 0), room).contains(window->geometry()))
        found << QStringLiteral("the window at %1,%2 %3 lies outside the area of %4")
                     .arg(window->x())
                     .arg(window->y())
                     .arg(size(window->width(), window->height()), size(room.width(), room.height()));
    // Where the operator looks: not pushed against an edge of the area while there is room
    // on that side.
    const int spareX = room.width() - window->width(), spareY = room.height() - window->height();
    const int leftGap = window->x(), topGap = window->y();
    const int rightGap = spareX - leftGap, bottomGap = spareY - topGap;
    if ((spareX >= 40 && (leftGap < 10 || rightGap < 10)) || (spareY >= 40 && (topGap < 10 || bottomGap < 10)))
        found << QStringLiteral("the window at %1,%2 %3 lies against an edge of the area of %4 (gaps %5, %6, %7, %8)")
                     .arg(window->x())
                     .arg(window->y())
                     .arg(size(window->width(), window->height()), size(room.width(), room.height()))
                     .arg(leftGap)
                     .arg(topGap)
                     .arg(rightGap)
                     .arg(bottomGap);
    return found;
}

void savePicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KV_WINDOW_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace WindowCheck
