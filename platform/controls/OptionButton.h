#pragma once

#include <QRadioButton>

// An option button whose Click runs whenever it becomes selected, by the operator or by
// the program: forms rely on setting an option from code doing what a click does.
class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton(const QString &caption, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    // False clears the option even when it is the selected one of its group.
    void setValue(bool selected);

signals:
    void Click();
};
