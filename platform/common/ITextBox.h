#pragma once

#include <QString>

class QWidget;

// The contract of the program's text boxes, through which records and look-ups
// read and write what a box shows.
class ITextBox
{
public:
    // The value formats; a date box shows dd/mm/yyyy and stores yyyymmdd.
    enum Format { Integer = 0, Text = 1, Date = 2, Number = 3 };

    virtual ~ITextBox() = default;
    virtual int format() const = 0;
    virtual void setFormat(int format) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // The most characters the operator may type; 0 = no limit.
    virtual int maxLength() const { return 0; }
    virtual void setMaxLength(int) {}
    // The widget itself, for focus and events.
    virtual QWidget *widget() = 0;
    // In a date box left holding a date that does not exist, that date as typed (a form
    // refuses to save it); empty otherwise.
    virtual QString invalidDate() const { return QString(); }
    // In an amount box, why what the operator typed is no amount it can keep (a form refuses
    // to save it); empty otherwise.
    virtual QString invalidAmount() const { return QString(); }
};
