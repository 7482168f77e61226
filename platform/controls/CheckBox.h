#pragma once

#include <QCheckBox>

// A check box whose Click runs whenever its value changes, by the operator or by the
// program: forms rely on setting it from code doing what a click does.
class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool ticked) { setChecked(ticked); }

signals:
    void Click();
};
