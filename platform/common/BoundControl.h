#pragma once

#include <QPointer>
#include <QString>

class ITextBox;
class LookUp;
class QAbstractButton;
class QObject;
class QWidget;

// What a record field or a validator is tied to: a text box, a check box or option
// button, a look-up, or a plain text widget (line, memo or password box). A control
// that has been destroyed reads as unbound.
class BoundControl
{
public:
    enum class Kind { None, TextBox, Button, LookUp, Widget };

    BoundControl() = default;
    BoundControl(ITextBox *box);
    BoundControl(QAbstractButton *button);
    BoundControl(LookUp *lookUp);
    // Recognises a text box, a button or a look-up; any other widget is read through its
    // "plainText" or "text" property.
    static BoundControl fromObject(QObject *object);

    Kind kind() const { return isNull() ? Kind::None : m_kind; }
    bool isNull() const;
    ITextBox *textBox() const { return kind() == Kind::TextBox ? m_box : nullptr; }
    QAbstractButton *button() const;
    LookUp *lookUp() const;
    // The widget on screen: for a look-up, the box it serves.
    QWidget *widget() const;
    // "NavLookUp" for a look-up, "Nothing" when unbound, else the widget's class name.
    QString typeName() const;

    // A button reads "1" or "0"; a look-up reads its box.
    QString text() const;
    void setText(const QString &text) const;
    bool isBlank() const { return text().trimmed().isEmpty(); }

private:
    Kind m_kind = Kind::None;
    ITextBox *m_box = nullptr;
    QPointer<QObject> m_object;   // the box's widget, the button, the look-up or the widget
    bool m_watched = false;       // a box whose widget tells when it is gone
};
