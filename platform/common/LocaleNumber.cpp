#include "platform/common/LocaleNumber.h"

#include <QLocale>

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
    if (number == static_cast<double>(static_cast<qint64>(number)))
        return KvValue(static_cast<qint64>(number));
    return KvValue(number);
}
