#pragma once

class QObject;
class ResizeHelper;

// A form that follows its window's size.
class IResizable
{
public:
    virtual ~IResizable() = default;
    virtual void setResize(ResizeHelper *resize) = 0;
    // The Resize member read back (named apart from QWidget::resize).
    virtual ResizeHelper *resizeHelper() = 0;
    // The form's resize control, or null.
    virtual QObject *resizer() = 0;
};
