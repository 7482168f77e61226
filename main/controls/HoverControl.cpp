#include "main/controls/HoverControl.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/OleColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

constexpr quint32 ButtonFace = 0x8000000Fu;
constexpr quint32 ButtonText = 0x80000012u;
constexpr quint32 ButtonHighlight = 0x80000014u;
constexpr quint32 ButtonShadow = 0x80000010u;

// Halves to the even number.
int rounded(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

QStringList lines(const QString &caption)
{
    return QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
}

} // namespace

HoverControl::HoverControl(QWidget *parent) : QWidget(parent), m_backColor(ButtonFace), m_foreColor(ButtonText)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void HoverControl::ReadProperties(const QVariantMap &bag)
{
    const auto has = [&bag](const char *name, QMetaType::Type type) {
        const QVariant value = bag.value(QString::fromLatin1(name));
        return value.isValid() && value.canConvert(QMetaType(type));
    };
    const auto value = [&bag](const char *name) { return bag.value(QString::fromLatin1(name)); };
    setBackColor(has("BackColor", QMetaType::UInt) ? value("BackColor").toUInt() : ButtonFace);
    setForeColor(has("ForeColor", QMetaType::UInt) ? value("ForeColor").toUInt() : ButtonText);
    setEnabled(has("Enabled", QMetaType::Bool) ? value("Enabled").toBool() : true);
    if (has("Font", QMetaType::QFont))
        setFont(value("Font").value<QFont>());
    setImage(has("Image", QMetaType::QPixmap) ? value("Image").value<QPixmap>() : QPixmap());
    setSingleLine(has("SingleLine", QMetaType::Bool) ? value("SingleLine").toBool() : true);
    setCaption(has("Caption", QMetaType::QString) ? value("Caption").toString() : QStringLiteral("Hover Button"));
}

QVariantMap HoverControl::WriteProperties() const
{
    QVariantMap bag;
    if (m_backColor != ButtonFace)
        bag.insert(QStringLiteral("BackColor"), m_backColor);
    if (m_foreColor != ButtonText)
        bag.insert(QStringLiteral("ForeColor"), m_foreColor);
    if (!isEnabled())
        bag.insert(QStringLiteral("Enabled"), false);
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    if (font() != ambient)
        bag.insert(QStringLiteral("Font"), font());
    if (!m_image.isNull())
        bag.insert(QStringLiteral("Image"), m_image);
    if (!m_singleLine)
        bag.insert(QStringLiteral("SingleLine"), false);
    if (m_caption != QLatin1String("Hover Button"))
        bag.insert(QStringLiteral("Caption"), m_caption);
    return bag;
}

void HoverControl::setBackColor(quint32 color)
{
    m_backColor = color;
    update();
}

void HoverControl::setForeColor(quint32 color)
{
    m_foreColor = color;
    update();
}

void HoverControl::Refresh()
{
    repaint();
}

void HoverControl::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void HoverControl::setSingleLine(bool singleLine)
{
    m_singleLine = singleLine;
    update();
}

void HoverControl::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

// --- drawing (rectangles as the window system gives them: right and bottom exclusive)

void HoverControl::DrawFace(QPainter &painter)
{
    painter.fillRect(rect(), OleColor::toColor(m_backColor));
    const int left = 2, top0 = 2, right = width() - 2, bottom = height() - 2;
    painter.setClipRect(QRect(left, top0, right - left, bottom - top0));
    painter.setFont(font());
    painter.setPen(OleColor::toColor(m_foreColor));
    const QFontMetrics metrics(font());

    const QStringList shownLines = lines(m_caption);
    int textHeight = 0;
    if (m_singleLine)
        textHeight = metrics.height() * static_cast<int>(shownLines.size());
    else
        textHeight = metrics.boundingRect(QRect(left, top0, right - left, 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter,
                                          m_caption).height();
    const int top = m_image.isNull() ? rounded((bottom - textHeight) / 2.0) : bottom - textHeight;
    QRect textRect(left, top, right - left, bottom - top);

    if (!m_image.isNull()) {
        const QSizeF size = m_image.deviceIndependentSize();
        int x = rounded((right - size.width()) / 2.0);
        if (x <= 0)
            x = left;
        int y = rounded((top - top0 - size.height()) / 2.0);
        if (y <= 0)
            y = top0;
        if (m_pressed) {
            ++x;
            ++y;
        }
        painter.drawPixmap(x, y, m_image);
    }
    if (m_pressed)
        textRect.translate(1, 1);
    if (m_singleLine) {
        QRect line(textRect.left(), textRect.top(), textRect.width(), metrics.height());
        for (const QString &text : shownLines) {
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                             metrics.elidedText(text, Qt::ElideRight, textRect.width()));
            line.translate(0, metrics.height());
        }
    } else {
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_caption);
    }
    painter.setClipping(false);
}

// Left and top edges in the first colour, right and bottom in the second, one pixel in.
void HoverControl::DrawFrame(QPainter &painter, const QColor &first, const QColor &second)
{
    const int left = 1, top = 1, right = width() - 1, bottom = height() - 1;
    painter.setPen(first);
    painter.drawLine(left, bottom, left, top + 1);
    painter.drawLine(left, top, right - 1, top);
    painter.setPen(second);
    painter.drawLine(right, top, right, bottom - 1);
    painter.drawLine(right, bottom, left + 1, bottom);
}

void HoverControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawFace(painter);
    const QColor highlight = OleColor::toColor(ButtonHighlight), shadow = OleColor::toColor(ButtonShadow);
    if (m_look == Look::Raised)
        DrawFrame(painter, highlight, shadow);
    else if (m_look == Look::Sunken)
        DrawFrame(painter, shadow, highlight);
}

void HoverControl::setLook(Look look)
{
    m_look = look;
    update();
}

void HoverControl::ShowPressed(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    m_pressed = true;
    setLook(Look::Sunken);
}

void HoverControl::ShowReleased()
{
    m_pressed = false;
    setLook(Look::Flat);
}

// --- mouse and keys

void HoverControl::mousePressEvent(QMouseEvent *event)
{
    ShowPressed(event->button());
    emit MouseDown(KeyCodes::mouseButtons(event->button()), KeyCodes::shiftState(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void HoverControl::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(KeyCodes::mouseButtons(event->button()), KeyCodes::shiftState(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
    ShowReleased();
    const bool click = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
                       && !m_afterDoubleClick;
    m_afterDoubleClick = false;
    if (click) {
        emit Click();
        m_hovering = true;
        setLook(Look::Raised);
    }
}

void HoverControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The release that follows is no click of its own.
    m_afterDoubleClick = true;
    emit DblClick();
    ShowPressed(Qt::LeftButton);
}

void HoverControl::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(KeyCodes::mouseButtons(event->buttons()), KeyCodes::shiftState(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
    // Dragging with the left button changes nothing, even across the edge.
    if (event->buttons() == Qt::LeftButton)
        return;
    if (!m_hovering) {
        m_hovering = true;
        setLook(Look::Raised);
    } else if (!rect().contains(event->position().toPoint())) {
        m_hovering = false;
        setLook(Look::Flat);
    }
}

void HoverControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hovering && QApplication::mouseButtons() != Qt::LeftButton) {
        m_hovering = false;
        setLook(Look::Flat);
    }
}

void HoverControl::keyPressEvent(QKeyEvent *event)
{
    int code = KeyCodes::keyCode(event);
    emit KeyDown(code, KeyCodes::shiftState(event->modifiers()));
    int typed = KeyCodes::typedCharacter(event);
    if (typed != 0)
        emit KeyPress(typed);
    QWidget::keyPressEvent(event);
}

void HoverControl::keyReleaseEvent(QKeyEvent *event)
{
    int code = KeyCodes::keyCode(event);
    emit KeyUp(code, KeyCodes::shiftState(event->modifiers()));
    QWidget::keyReleaseEvent(event);
}

void HoverControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_hovering = false;
        m_pressed = false;
        setLook(Look::Flat);
    } else if (event->type() == QEvent::FontChange) {
        update();
    }
}
