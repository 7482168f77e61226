#include "platform/common/LocaleNumber.h"

#include <QLocale>

#include <cmath>

namespace {

enum class Reading { Number, NotANumber, Overflow };

Reading reading(const QString &text, double *number)
{
    const QString trimmed = text.trimmed();
    bool digit = false;
    for (const QChar c : trimmed)
        digit = digit || c.isDigit();
    if (!digit)
        return Reading::NotANumber;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    // A number beyond a double's range reads as an infinity that is not ok.
    bool overflow = !ok && std::isinf(value);
    if (!ok) {
        value = QLocale::c().toDouble(trimmed, &ok);
        overflow = overflow || (!ok && std::isinf(value));
    }
    if (overflow)
        return Reading::Overflow;
    if (!ok || !std::isfinite(value))
        return Reading::NotANumber;
    if (number)
        *number = value;
    return Reading::Number;
}

} // namespace

bool LocaleNumber::read(const QString &text, double *number)
{
    return reading(text, number) == Reading::Number;
}

QString LocaleNumber::refusal(const QString &text)
{
    switch (reading(text, nullptr)) {
    case Reading::Number:
        return QString();
    case Reading::Overflow:
        return QStringLiteral("«%1» è fuori dall'intervallo dei numeri.").arg(text.trimmed());
    case Reading::NotANumber:
        break;
    }
    return QStringLiteral("«%1» non è un numero.").arg(text.trimmed());
}

bool LocaleNumber::tooLarge(const QString &text)
{
    double number = 0;
    const Reading kind = reading(text, &number);
    return kind == Reading::Overflow || (kind == Reading::Number && !(std::abs(number) < AmountLimit));
}

QString LocaleNumber::tooLargeRefusal(const QString &text)
{
    return tooLarge(text) ? QStringLiteral("«%1» è fuori dall'intervallo ammesso: un importo ha al massimo 15 cifre intere.")
                                .arg(text.trimmed())
                          : QString();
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

QString LocaleNumber::text(const KvValue &value)
{
    if (value.variant().typeId() != QMetaType::Double)
        return value.toString();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
}
