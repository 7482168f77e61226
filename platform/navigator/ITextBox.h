#pragma once

#include <QString>

class QWidget;

// The contract of the program's text boxes, through which records and look-ups
// read and write what a box shows.
class ITextBox
{
public:
    // Format 2 is a date box (dd/mm/yyyy on screen, yyyymmdd stored).
    enum Format { Text = 0, Number = 1, Date = 2 };

    virtual ~ITextBox() = default;
    virtual int format() const = 0;
    virtual void setFormat(int format) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // The widget itself, for focus and events.
    virtual QWidget *widget() = 0;
};
