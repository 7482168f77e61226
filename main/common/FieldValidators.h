#pragma once

#include "platform/common/BoundControl.h"

#include <QString>
#include <memory>

class QObject;
class Validator;

// The validators that the data-entry forms share, and the scripts that check a tax code
// and a VAT number through the forms' ControlloCodiceFiscale and ControlloPartitaIVA.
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

} // namespace ModuloMain
