#pragma once

#include "platform/common/ITextBox.h"

#include <QLineEdit>

// A plain text box of the tests: the box contract over a line edit, shown and stored as
// typed. lostFocus stands for the form's own lost-focus handler, which runs inside
// the box's handling of the focus loss.
class TestTextBox : public QLineEdit, public ITextBox
{
    Q_OBJECT
public:
    explicit TestTextBox(const QString &name, QWidget *parent = nullptr, int format = ITextBox::Text);

    int format() const override { return m_format; }
    void setFormat(int format) override { m_format = format; }
    QString text() const override { return QLineEdit::text(); }
    void setText(const QString &text) override { QLineEdit::setText(text); }
    QWidget *widget() override { return this; }

    // Sends the box the focus loss that leaving it would give.
    void leave();

signals:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_format;
};
