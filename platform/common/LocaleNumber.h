#pragma once

#include "platform/data/KvValue.h"

#include <QString>

// Numbers typed by the operator or given by code: in the user's locale, or in the
// program's own notation ("1234.56", "1E3"). The one reading of a number's text for the
// boxes, the records and the validators.
namespace LocaleNumber {

// False for a text without a digit, that is not a number, or beyond a double's range.
bool read(const QString &text, double *number);
// Why read refuses the text, in the operator's words; "" when it reads.
QString refusal(const QString &text);

// An amount has at most thirteen whole digits and two decimals (9.999.999.999.999,99): what
// the archive writes with fifteen significant digits keeps its cents.
constexpr double AmountLimit = 1e13;
// A number (or one beyond a double's range) too large for an amount.
bool tooLarge(const QString &text);
// Why the text is too large for an amount, naming it as shown when given; "" when it is not.
QString tooLargeRefusal(const QString &text, const QString &shown = QString());

// An amount as the operator types or pastes it, read whole: the locale's grouping where it
// groups by thousands, its decimal separator, and where that is a comma the keypad's point as
// the decimal key ("1234.56", "12.5"); a point followed by three digits groups ("1.234") while
// an amount has at most two decimals. decimals is the most the amount has (-1: any). "" when it
// reads, with its plain text in the locale without grouping ("-1234,56") when asked; else why
// not, in the operator's words.
QString readTyped(const QString &text, int decimals, QString *plain = nullptr);
// Why an amount as a box gives it cannot be saved in the field of that caption: no number,
// beyond thirteen whole digits, negative; "" when it can.
QString amountRefusal(const QString &text, const QString &caption);

// A whole number that fits 64 bits as an integer, any other (or infinity, NaN) as a real.
KvValue wholeOrReal(double number);
// A value as code gives it to a box: a real in the user's locale without grouping, which
// read takes back at its size ("12.375" would read as twelve thousand), anything else as
// its text.
QString text(const KvValue &value);

} // namespace LocaleNumber
