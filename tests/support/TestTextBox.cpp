#include "tests/support/TestTextBox.h"

#include <QCoreApplication>
#include <QFocusEvent>

TestTextBox::TestTextBox(const QString &name, QWidget *parent, int format) : QLineEdit(parent), m_format(format)
{
    setObjectName(name);
}

void TestTextBox::leave()
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(this, &event);
}

void TestTextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit lostFocus();
}
