#pragma once

#include <QString>

// The unsaved changes of one data-entry form. Each form keeps its own, so that a form
// opened from another one does not clear or raise its caller's changes.
class ChangeTracking
{
public:
    // The text of the focused control as it was on entry, trimmed and upper-cased.
    QString vValoreIniziale;
    // A control was left changed; forms also set and clear it.
    bool bDatiModificati = false;

    // Got focus of a tracked control, with its text.
    void sbMemorizzaValore(const QString &text);
    // Lost focus of the same control: marks the form changed when the text differs.
    void sbVerificaModifica(const QString &text);
    void sbAzzeraModifiche();
    // True when nothing changed or the operator agrees to lose the changes.
    bool fnAutorizzaAbbandono() const;
};
