#pragma once

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// A form's resize control: when the form's size changes, its controls take their
// design positions, sizes and font sizes times the form's size against its design
// size. A control whose dynamic property "Tag" is "Ex_All" keeps its size (a bar
// docked to the top or bottom edge stays there and spans the width), and so do the
// controls inside it. Controls placed by a layout are left to the layout (their container
// keeps its design font; the layout's margins grow with the controls placed over them, a
// section's caption), and the parts of composite widgets (a list's viewport, a spin box's
// editor) to their widget.
class ResizeControl : public QObject
{
    Q_OBJECT
public:
    // The form's present size and geometries are its design.
    explicit ResizeControl(QWidget *form);

    bool autoResizeControls() const { return m_autoResizeControls; }
    void setAutoResizeControls(bool on) { m_autoResizeControls = on; }
    // Off: the size the form first shows with becomes its design, nothing is scaled at load.
    bool autoResizeOnLoad() const { return m_autoResizeOnLoad; }
    void setAutoResizeOnLoad(bool on) { m_autoResizeOnLoad = on; }
    QSize designSize() const { return m_designSize; }
    // The form's present size and geometries become its design: the window takes them
    // when it first shows the form, after the form laid itself out.
    void takeDesign();

    // value times factor, rounded to a whole number.
    static int Scale(double value, double factor);

signals:
    // After the controls were scaled, with the form's size against its design size.
    void CustomResize(double factorX, double factorY);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Design
    {
        QPointer<QWidget> widget;
        QRect geometry;
        QSize parentSize;
        // The margins of the layout the control lays its own controls out with.
        QMargins margins;
        double pointSize = 0;
        int pixelSize = 0;
        bool keepSize = false;
    };

    void capture();
    void collect(QWidget *container, bool keepSize, QList<QWidget *> &controls, QHash<QWidget *, bool> &kept) const;
    Design designOf(QWidget *control, bool keepSize) const;
    void resized();

    QWidget *m_form;
    QSize m_designSize;
    QHash<QWidget *, Design> m_designs;
    double m_factorX = 1;
    double m_factorY = 1;
    bool m_autoResizeControls = true;
    bool m_autoResizeOnLoad = true;
    bool m_loaded = false;
};
