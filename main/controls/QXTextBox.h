#pragma once

#include "platform/common/ITextBox.h"

#include <QFrame>
#include <QString>
#include <QVariantMap>

class QPlainTextEdit;

// The input box of the forms: a borderless multi-line edit ("Txt") with four value
// formats (0 integer, 1 text, 2 date, 3 number), a key filter per format, guided date
// entry over "  /  /    ", a display pattern (Mask) with the storage form derived from
// it, a focus colour, Esc to put back the last committed value and characters that
// can never be typed. An amount stays as typed while the box has the focus and is read
// whole when it is left. Text is the value in storage form. Colours are OLE colours.
class QXTextBox : public QFrame, public ITextBox
{
    Q_OBJECT
    Q_CLASSINFO("TypeName", "QXTextBox")
    // The colour of its text, for code that knows boxes only as widgets.
    Q_PROPERTY(quint32 ForeColor READ foreColor WRITE setForeColor)
    // Its entry limit, for the same code.
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
public:
    explicit QXTextBox(QWidget *parent = nullptr);
    ~QXTextBox() override;

    // The box as designed: the persisted properties ("Formato", "Mask", "Text", ...)
    // read in their order, a missing one taking its default; one that cannot be
    // read is skipped. Saving writes them all ("Formato" only when not 1).
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    QString excludedChars() const { return m_excludedChars; }
    void setExcludedChars(const QString &characters) { m_excludedChars = characters; }
    // Setting the format empties Mask.
    int format() const override { return m_format; }
    void setFormat(int format) override;
    // 0 flat, 1 three-dimensional (which also sets Bordo 1).
    int appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    QString passwordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString &character);
    // The limit on typed characters; 0 = none. Text put in by the box is not limited.
    int maxLength() const override { return m_maxLength; }
    void setMaxLength(int length) override { m_maxLength = length; }
    // A free text for the caller (the "Tag" property the resize control reads).
    QString tag() const;
    void setTag(const QString &tag);
    // The value in storage form: a number box gives "0" when empty, and what was typed, as
    // typed, when it does not read as an amount; a date box gives "" (raising DateError)
    // when it holds no valid date.
    QString text() const override;
    void setText(const QString &text) override;
    // The edit's text exactly as shown.
    QString textMaskered() const;
    // 0 left, 1 right, 2 centre.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    quint32 backColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    quint32 foreColor() const { return m_foreColor; }
    void setForeColor(quint32 color);
    // The colour while the box holds the focus.
    quint32 fillColor() const { return m_fillColor; }
    void setFillColor(quint32 color) { m_fillColor = color; }
    // 0 no border, 1 fixed single.
    int bordo() const { return m_bordo; }
    void setBordo(int border);
    QString mask() const { return m_mask; }
    void setMask(const QString &mask);
    QString hint() const;
    void setHint(const QString &hint);
    // A locked box refuses every typed key; its key events still reach the form.
    bool locked() const;
    void setLocked(bool locked);
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);

    // A box whose text goes to a Windows-1252 file (settings, generated pages) refuses,
    // typed or pasted, the characters that code page cannot hold.
    bool windows1252() const { return m_windows1252; }
    void setWindows1252(bool only) { m_windows1252 = only; }
    // A memo keeps line breaks. A one-line box (every box unless made a memo) holds none:
    // Enter is no line break there, and a text pasted or assigned has its lines joined
    // with a blank.
    bool multiLine() const { return m_multiLine; }
    void setMultiLine(bool memo) { m_multiLine = memo; }
    // Why the box last refused what was typed or pasted ("" when it never did).
    QString lastRefusal() const { return m_lastRefusal; }

    QWidget *widget() override { return this; }
    QString invalidDate() const override;
    QString invalidAmount() const override;
    QPlainTextEdit *edit() const;

signals:
    void Click();
    void DblClick();
    void Change();
    // What the handler leaves in keyAscii is what the edit gets (0: nothing).
    void KeyPress(int &keyAscii);
    // Not for Home and End; keyCode is 0 for keys the box consumed.
    void KeyDown(int &keyCode, int shift);
    void KeyUp(int &keyCode, int shift);
    // A date box that loses the focus or is read while holding no valid date.
    void DateError();
    void EnterFocus();
    void LeaveFocus();
    // Declared for the forms; the box never raises it.
    void GenericError(int keyAscii, const QString &descrizione);
    // The box refused a typed key or a paste it cannot keep; it shows the reason beside
    // itself (and beeps) as well.
    void Refused(const QString &reason);
    // The events every control of a form has: before the box gives up the focus
    // (cancel keeps it there), after it took it and after it gave it up.
    void Validate(bool &cancel);
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Edit;
    friend class Edit;

    QString ConvertValue(const QString &text, const QString &pattern, bool toStorage) const;
    QString storageForm(const QString &text) const;
    QString displayForm(const QString &text) const;
    // The value of what the edit shows (in a number box, the amount typed as it reads).
    QString shownValue() const;
    // Why the box cannot keep an amount typed or pasted (not an amount, too large, too long
    // to show); "" with its plain text when it can, "" with none for signs alone.
    QString numberRefusal(const QString &typed, QString *plain) const;
    static QString joinLines(const QString &text);
    int FilterKey(int keyAscii);
    void RestoreLastValue();
    // "" when the box can keep the text typed or pasted, else why not.
    QString refusalOf(const QString &text) const;
    void refuse(const QString &reason);
    // The decimals a number pattern keeps; -1 without a pattern.
    int decimalRoom() const;
    int numberKey(int keyAscii);
    void ReadDecimalSeparator();
    QString editText() const;
    void setEditText(const QString &text);
    void applyColor(quint32 color);
    void applyTextColor();
    void markInvalid();
    void applyBorder();

    // What the inner edit reports.
    void editKeyDown(int &keyCode, int shift);
    int editKeyPress(int keyAscii);
    void editKeyUp(int &keyCode, int shift);
    void editChanged();
    void editFocusIn(Qt::FocusReason reason);
    void editFocusOut();
    void editClicked();

    Edit *m_edit;
    int m_format = ITextBox::Text;
    QString m_value;          // stored value
    quint32 m_backColor;
    quint32 m_foreColor;
    quint32 m_fillColor;
    QString m_mask;           // display pattern
    QString m_storageMask;
    QString m_restore;        // what Esc puts back
    QString m_excludedChars = QStringLiteral("@:");
    QString m_passwordChar;
    int m_maxLength = 0;
    int m_appearance = 0;
    int m_alignment = 0;
    int m_bordo = 1;
    bool m_hasFocus = false;
    bool m_invalid = false;   // left holding, as typed, a date that does not exist or no amount
    bool m_typedNumber = false;   // the edit holds an amount as the operator typed it
    bool m_pointTyped = false;    // ... with a point of the operator's, not the box's grouping
    bool m_keepFocus = false;
    bool m_entering = false;      // the handlers of the focus coming in are running
    bool m_givenOnEntry = false;  // ... and gave the box its text
    bool m_holdSelection = false; // the click that gave the focus keeps the whole text selected
    int m_lastKey = 0;
    bool m_windows1252 = false;
    bool m_multiLine = false;
    QString m_lastRefusal;
};
