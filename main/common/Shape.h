#pragma once

#include <QWidget>

// A shape of the forms' headers and section separators: a rounded rectangle filled with
// its fill colour and drawn with its border. Colours are OLE colour values.
class Shape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(quint32 fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(quint32 borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(int drawMode READ drawMode WRITE setDrawMode)
public:
    enum { CopyPen = 13 };

    explicit Shape(QWidget *parent = nullptr);

    quint32 backColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    quint32 fillColor() const { return m_fillColor; }
    void setFillColor(quint32 color);
    quint32 borderColor() const { return m_borderColor; }
    void setBorderColor(quint32 color);
    // Pixels; 0 draws no border.
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    // Kept; the shape always paints over what lies below (copy pen).
    int drawMode() const { return m_drawMode; }
    void setDrawMode(int mode) { m_drawMode = mode; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_backColor = 0x80000005;
    quint32 m_fillColor = 0x80000005;
    quint32 m_borderColor = 0x80000008;
    int m_borderWidth = 1;
    int m_drawMode = CopyPen;
};
