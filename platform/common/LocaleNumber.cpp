#include "platform/common/LocaleNumber.h"

#include <QLocale>

#include <cmath>

bool LocaleNumber::read(const QString &text, double *number)
{
    const QString trimmed = text.trimmed();
    bool digit = false;
    for (const QChar c : trimmed)
        digit = digit || c.isDigit();
    if (!digit)
        return false;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (ok && number)
        *number = value;
    return ok;
}

KvValue LocaleNumber::wholeOrReal(double number)
{
    // The range is checked before the conversion, which is undefined outside it; the
    // comparisons are also false for NaN.
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (number >= -limit && number < limit && number == std::trunc(number))
        return KvValue(static_cast<qint64>(number));
    return KvValue(number);
}
