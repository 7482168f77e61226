#pragma once

#include "platform/common/BoundControl.h"
#include "platform/common/Validator.h"

#include <QString>
#include <memory>

class QObject;

// The validators that the data-entry forms share, the scripts that check a tax code and a
// VAT number through the forms' ControlloCodiceFiscale and ControlloPartitaIVA, and the
// ranges of what a number, a year, a date or a text can mean.
namespace ModuloMain {

// An active refusal named after the field ("<field> Non Inserito!" when blank), with the
// rule and condition scripts given (either may be empty).
std::shared_ptr<Validator> fnCampoObbligatorio(const BoundControl &control, const QString &fieldName, QObject *form,
                                               const QString &script, int option, const QString &condition);
// The VAT-number rule on the form's QXPartitaIVA; a blank box fails with the kind as type.
std::shared_ptr<Validator> fnPartitaIVAErrata(const BoundControl &control, QObject *form, int kind,
                                              const QString &name);
QString fnScriptCodiceFiscale();
QString fnScriptPartitaIVA(int kind);

// The ranges. Each rule answers the refusal naming the field ("" when the text passes), for
// a form's save to report.
//
// The largest number of a register (registration, report, communication, identification)
// that every reader of it holds: some read it as 32 bits.
constexpr qint64 NumeroRegistroMassimo = 2147483647;
// The first year of the registers.
constexpr int AnnoMinimo = 2006;
// A whole number from 1 to massimo; blank is refused as not filled.
QString fnErroreNumero(const QString &text, const QString &campo, qint64 massimo = NumeroRegistroMassimo);
// The number after the highest in use, never below 1 nor, however high the stored numbers
// an older version let through, beyond NumeroRegistroMassimo + 1 (which the save refuses).
qint64 fnProssimoNumero(qint64 massimo);
// Four digits from AnnoMinimo to the current year; blank is refused as not filled.
QString fnErroreAnno(const QString &text, const QString &campo);
// A year as it is stored and looked up: four digits.
QString fnTestoAnno(int anno);
// A shown date of a past or present event: not after today; with registro, also of a year
// from AnnoMinimo. Blank passes (a required date has its own check), and so does a date that
// does not exist (FormControlsManager::Validate refuses it in every date box).
QString fnErroreData(const QString &shown, const QString &campo, bool registro);
// A positive amount (in the locale's notation) not above massimo; blank passes (a required
// box has its own check).
QString fnErroreDurata(const QString &text, const QString &campo, double massimo);
// Not longer than the column holds.
QString fnErroreLunghezza(const QString &text, const QString &campo, int lunghezza);
// An active refusal on the control, named after the field, that applies the rule to its text.
std::shared_ptr<Validator> fnValidatoreRegola(const BoundControl &control, const QString &campo, QObject *form,
                                              Validator::Rule rule);

// fnErroreData as an active refusal on a date box, named after the field.
std::shared_ptr<Validator> fnValidatoreData(const BoundControl &control, const QString &campo, QObject *form, bool registro);

} // namespace ModuloMain
