#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <memory>

class LookUp;
class Validator;

// The validators and look-ups of one form, found by name without regard to case, and
// the check of them all before the form saves.
class FormControlsManager
{
public:
    // The form whose date boxes Validate checks, besides the forms of the validators.
    void setForm(QWidget *form) { m_form = form; }

    // Kept in the order added; a missing object is error 5.
    void AddValidator(std::shared_ptr<Validator> validator);
    void AddLookUp(std::shared_ptr<LookUp> lookUp);
    // An unknown name is error 5.
    Validator &validator(const QString &name) const;
    LookUp &lookUp(const QString &name) const;
    const QList<std::shared_ptr<Validator>> &validators() const { return m_validators; }
    const QList<std::shared_ptr<LookUp>> &lookUps() const { return m_lookUps; }

    // Clears every failure mark.
    void Reset();
    // Clears one validator's mark; an unknown name is error 5.
    void ResetValidator(const QString &name);

    // Runs the active validators in order, then the required look-ups, and reports every
    // failure (kind 1 for a refusal, 0 for a warning). False on a refusal; with warnings
    // only, the operator is asked whether to go on unless reportOnly is set; a No is
    // recorded as an abandonment, so that the save it stops is not shown as failed.
    bool Validate(bool reportOnly = false);
    // Whether the last Validate refused a date box holding a date that does not exist, or an
    // amount box holding what does not read as an amount (every such box of the form is
    // checked so, named by its validator or by its accessible name, the caption beside it; a
    // form that only reports its other checks still stops on these).
    bool datesRefused() const { return m_datesRefused; }

private:
    QList<std::shared_ptr<Validator>> m_validators;
    QList<std::shared_ptr<LookUp>> m_lookUps;
    bool m_datesRefused = false;
    QPointer<QWidget> m_form;
};
