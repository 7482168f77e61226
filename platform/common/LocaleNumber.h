#pragma once

#include "platform/data/KvValue.h"

#include <QString>

// Numbers typed by the operator: in the user's locale, or in the program's own notation.
namespace LocaleNumber {

// False for a text without a digit or that is not a number.
bool read(const QString &text, double *number);
// A whole number that fits 64 bits as an integer, any other (or infinity, NaN) as a real.
KvValue wholeOrReal(double number);

} // namespace LocaleNumber
