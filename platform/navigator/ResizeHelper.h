#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Tells a form how much its window grew or shrank against the form's design size.
class ResizeHelper : public QObject
{
    Q_OBJECT
public:
    ResizeHelper(QWidget *form, QObject *parent = nullptr);

    // 1 scales the form's controls and raises CustomResize; 0 does neither.
    int mode() const { return m_mode; }
    void setMode(int mode);
    QSize designSize() const { return m_designSize; }
    static int Scale(double value, double factor);

signals:
    void CustomResize(double factorX, double factorY);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    QSize m_designSize;
    int m_mode = 1;
};

// The scroll object of data-entry, filter and print forms: the window scrolls when
// it is smaller than the form's design size.
class ScrollObject : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
