#include "main/common/Shape.h"
#include "platform/controls/OleColor.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

Shape::Shape(QWidget *parent) : QWidget(parent)
{
}

void Shape::setBackColor(quint32 color)
{
    m_backColor = color;
    update();
}

void Shape::setFillColor(quint32 color)
{
    m_fillColor = color;
    update();
}

void Shape::setBorderColor(quint32 color)
{
    m_borderColor = color;
    update();
}

void Shape::setBorderWidth(int width)
{
    m_borderWidth = std::max(0, width);
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = this->palette();
    if (m_borderWidth > 0)
        painter.setPen(QPen(OleColor::toColor(m_borderColor, palette), m_borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(OleColor::toColor(m_fillColor, palette));
    const qreal inset = m_borderWidth / 2.0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::min(area.width(), area.height()) / 4.0;
    painter.drawRoundedRect(area, radius, radius);
}
