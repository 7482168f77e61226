#pragma once

#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>

// The flat push button of the button bars: a face with a centred caption and an
// optional picture, a raised frame while the mouse is over it and a sunken face, its
// content one pixel right and down, while the left button holds it down. Colours are
// OLE colours; enabled state and font are the widget's own.
class HoverControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_CLASSINFO("TypeName", "HoverControl")
public:
    explicit HoverControl(QWidget *parent = nullptr);

    // The button as designed ("BackColor", "ForeColor", "Enabled", "Font", "Image",
    // "SingleLine", "Caption"); saving writes only what differs from the default.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    quint32 backColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    // The caption's colour.
    quint32 foreColor() const { return m_foreColor; }
    void setForeColor(quint32 color);
    void Refresh();
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    // True: no word wrapping, a word too wide is cut with an ellipsis; False: words wrap.
    bool singleLine() const { return m_singleLine; }
    void setSingleLine(bool singleLine);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void About() {}

signals:
    void Click();
    void DblClick();
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int shift);
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Look { Flat, Raised, Sunken };

    void DrawFace(QPainter &painter);
    void DrawFrame(QPainter &painter, const QColor &first, const QColor &second);
    void ShowPressed(Qt::MouseButton button);
    void ShowReleased();
    void setLook(Look look);

    QString m_caption = QStringLiteral("Hover Button");
    bool m_singleLine = true;
    QPixmap m_image;
    quint32 m_backColor;
    quint32 m_foreColor;
    bool m_pressed = false;
    bool m_hovering = false;
    bool m_afterDoubleClick = false;
    Look m_look = Look::Flat;
};
