#include "main/controls/FormTitle.h"
#include "main/common/Shape.h"
#include "main/controls/HoverControl.h"
#include "main/controls/QXTextBox.h"
#include "platform/controls/Twips.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>

FormTitle makeFormTitle(QWidget *form, double widthTwips)
{
    FormTitle title;
    title.titolo = new QFrame(form);
    title.titolo->setObjectName(QStringLiteral("titolo"));
    Twips::setGeometry(title.titolo, QRectF(0, 0, widthTwips, 650));
    title.shSepTitolo = new Shape(title.titolo);
    title.shSepTitolo->setObjectName(QStringLiteral("shSepTitolo"));
    title.shTitolo = new Shape(title.titolo);
    title.shTitolo->setObjectName(QStringLiteral("shTitolo"));
    title.LblHeaders = new QLabel(title.titolo);
    title.LblHeaders->setObjectName(QStringLiteral("LblHeaders"));
    title.LblHeaders->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Twips::setGeometry(title.LblHeaders, QRectF(200, 105, widthTwips - 400, 240));
    return title;
}

QFrame *makeFormSection(QWidget *form, const QString &frameName, int index, const QString &caption, const QRectF &place)
{
    auto *frame = new QFrame(form);
    frame->setObjectName(frameName);
    frame->setFrameShape(QFrame::NoFrame);
    Twips::setGeometry(frame, place);
    auto *separator = new Shape(frame);
    separator->setObjectName(QStringLiteral("shSep%1").arg(index));
    Twips::setGeometry(separator, QRectF(0, 120, place.width(), 45));
    auto *label = new QLabel(caption, frame);
    label->setObjectName(QStringLiteral("shCap%1").arg(index));
    // Ends where a section's first row of labels begins (250), also scaled up.
    Twips::setGeometry(label, QRectF(100, 30, place.width() - 200, 220));
    return frame;
}

HoverControl *makeBarButton(QWidget *bar, const char *name, const QString &caption, double leftTwips,
                            QStyle::StandardPixmap picture)
{
    auto *control = new HoverControl(bar);
    control->setObjectName(QString::fromLatin1(name));
    control->setCaption(caption);
    control->setImage(bar->style()->standardIcon(picture).pixmap(24, 24));
    control->setProperty("Tag", QStringLiteral("Ex_All"));
    Twips::setGeometry(control, QRectF(leftTwips, 30, 1365, 735));
    return control;
}

QXTextBox *makeFormBox(QWidget *frame, const char *name, const char *labelName, const QString &caption, int maxLength,
                       int row, int column, int span, const QString &hint)
{
    auto *caption_ = new QLabel(caption, frame);
    caption_->setObjectName(QString::fromUtf8(labelName));
    auto *box = new QXTextBox(frame);
    box->setObjectName(QString::fromUtf8(name));
    box->setMaxLength(maxLength);
    box->setFixedHeight(Twips::toPixelsY(285));
    auto *grid = static_cast<QGridLayout *>(frame->layout());
    if (hint.isEmpty()) {
        grid->addWidget(caption_, row, column);
    } else {
        auto *cell = new QWidget(frame);
        auto *lines = new QVBoxLayout(cell);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        auto *hint_ = new QLabel(hint, cell);
        hint_->setObjectName(QString::fromUtf8(labelName) + QStringLiteral("Nota"));
        lines->addWidget(caption_);
        lines->addWidget(hint_);
        caption_->setParent(cell);
        grid->addWidget(cell, row, column);
    }
    grid->addWidget(box, row, column + 1, 1, span * 2 - 1);
    // Codes of a few characters get a box of their size.
    if (maxLength > 0 && maxLength <= 5) {
        box->setFixedWidth(Twips::toPixelsX(maxLength <= 2 ? 500 : 900));
        grid->setAlignment(box, Qt::AlignLeft);
    } else {
        // However long the captions and descriptions of the section, the grid keeps
        // the start of a value readable instead of shrinking the box to nothing.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("RSSMRA80A0")) + 2 * box->frameWidth() + 4);
    }
    return box;
}

QLabel *makeFormDescription(QWidget *frame, const char *name, int row, int column, int span)
{
    auto *description = new QLabel(frame);
    description->setObjectName(QString::fromLatin1(name));
    // A label asks for the width of its text: a long description would take the row from the boxes.
    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    static_cast<QGridLayout *>(frame->layout())->addWidget(description, row, column, 1, span);
    return description;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRectF &place)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(result, place);
    return result;
}

QXTextBox *makeTextBox(QWidget *parent, const char *name, int format, int maxLength, const QRectF &place)
{
    auto *box = new QXTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFormat(format);
    box->setMaxLength(maxLength);
    Twips::setGeometry(box, place);
    return box;
}
