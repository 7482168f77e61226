/*
 * Reads numbers from text in two ways. The general reading tries the user's locale and then the C
 * notation, and read, refusal and tooLarge all rest on it; readTyped instead takes an amount apart
 * by hand, to decide what each point or comma means. The functions that give a reason return an
 * empty text for accepted input. Nothing is stored between calls, but results follow the default
 * QLocale, so one text may read differently under another.
 */
#include "platform/common/LocaleNumber.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Overflow is kept apart from NotANumber because the operator is told a different reason for each.
enum class Reading { Number, NotANumber, Overflow };

// Writes to number only when the answer is Number; the pointer may be null when just the kind is
// wanted.
Reading reading(const QString &text, double *number)
{
    const QString trimmed = text.trimmed();
    // Words such as "nan" or "inf" hold no digit and stop here, before a conversion could take
    // them for values.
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
        // Tried only when the locale refuses, and the order matters: where the point groups
        // thousands, "1.234" is already taken as 1234 and does not get here, while "1234.56" does.
        value = QLocale::c().toDouble(trimmed, &ok);
        // An overflow found in the locale stands, even if this second reading succeeds.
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
    // The sign does not count and the limit itself is too large: 9999999999999.99 passes,
    // 10000000000000 does not. A text that is no number answers false, so callers must test for
    // that separately.
    double number = 0;
    const Reading kind = reading(text, &number);
    return kind == Reading::Overflow || (kind == Reading::Number && !(std::abs(number) < AmountLimit));
}

QString LocaleNumber::tooLargeRefusal(const QString &text, const QString &shown)
{
    return tooLarge(text) ? QStringLiteral("«%1» è fuori dall'intervallo ammesso: un importo ha al massimo 13 cifre intere e 2 decimali.")
                                .arg(shown.isEmpty() ? text.trimmed() : shown.trimmed())
                          : QString();
}

namespace {

bool digitsOnly(const QString &text)
{
    // True for an empty text, which lets readTyped accept ",5" and "5,". Only ASCII digits pass,
    // where isDigit would take those of other scripts.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Digits, or digits grouped by thousands with the separator.
bool wholePart(const QString &text, const QString &group)
{
    // With "." as separator "1.234.567" matches, but "1.23" and "1234.567" do not.
    return digitsOnly(text)
           || (!group.isEmpty()
               && QRegularExpression(QStringLiteral("^\\d{1,3}(%1\\d{3})+$").arg(QRegularExpression::escape(group))).match(text).hasMatch());
}

} // namespace

QString LocaleNumber::readTyped(const QString &text, int decimals, QString *plain)
{
    const QLocale locale;
    const QString separator = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const bool keypad = separator != QLatin1String(".");
    QString body = text.trimmed();
    // Spaces go wherever they stand, so "1 234,56" reads as "1234,56".
    body.remove(QLatin1Char(' ')).remove(QChar(0xA0));
    const QString notANumber = QStringLiteral("«%1» non è un numero scritto con la virgola per i decimali (per esempio 1.234,56).")
                                   .arg(text.trimmed());
    QString sign;
    if (body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+')))
        sign = body.left(1), body.remove(0, 1);
    QString whole = body, fraction;
    // Split at the first separator; a second one lands in the fraction and fails the digit test
    // below.
    if (body.contains(separator)) {
        whole = body.left(body.indexOf(separator));
        // With a decimal comma and grouping point, "1.234" with two decimals allowed stays whole
        // and gives 1234; with three, or with -1, it splits into 1 and 234. "1.234.567" is grouped
        // whatever the decimals, and "1.234.56" splits into "1.234" and "56".
        fraction = body.mid(body.indexOf(separator) + separator.size());
    } else if (keypad && body.contains(QLatin1Char('.'))
               && !(group == QLatin1String(".") && wholePart(body, group)
                    && ((decimals >= 0 && decimals < 3) || body.count(QLatin1Char('.')) > 1))) {
        // The last point is the decimal key; any before it group.
        whole = body.left(body.lastIndexOf(QLatin1Char('.')));
        fraction = body.mid(body.lastIndexOf(QLatin1Char('.')) + 1);
    }
    // The last test refuses an empty text, a lone sign and a lone separator, which pass the other
    // two.
    if (!wholePart(whole, group) || !digitsOnly(fraction) || (whole + fraction).isEmpty())
        return notANumber;
    // Digits are counted as typed, so "1,500" has three decimals although two of them are zeros.
    if (decimals >= 0 && fraction.size() > decimals)
        return decimals == 0 ? QStringLiteral("Il campo non ammette decimali: «%1» ne ha.").arg(text.trimmed())
                             : QStringLiteral("Il campo ammette al massimo %1 decimali: «%2» ne ha %3.")
                                   .arg(decimals).arg(text.trimmed()).arg(fraction.size());
    whole.remove(group);
    // A plus is dropped and an empty whole part becomes 0: "+1.234,5" gives "1234,5" and ",5"
    // gives "0,5". On a refusal plain is left untouched.
    if (plain) {
        *plain = (sign == QLatin1String("-") ? sign : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
        if (!fraction.isEmpty())
            *plain += separator + fraction;
    }
    return QString();
}

QString LocaleNumber::amountRefusal(const QString &text, const QString &caption)
{
    double amount = 0;
    // read is also false for an overflow, so tooLarge is asked as well to send that case to the
    // next message.
    if (!read(text, &amount) && !tooLarge(text))
        return QStringLiteral("Il campo [%1] non è valido: %2").arg(caption, refusal(text));
    if (tooLarge(text))
        return QStringLiteral("Il campo [%1] non è valido: %2").arg(caption, tooLargeRefusal(text));
    if (amount < 0)
        return QStringLiteral("Il campo [%1] non può essere negativo!").arg(caption);
    return QString();
}

KvValue LocaleNumber::wholeOrReal(double number)
{
    // The range is checked before the conversion, which is undefined outside it; the
    // comparisons are also false for NaN.
    constexpr double limit = 9223372036854775808.0;   // 2^63
    // The upper end is excluded because 2^63 is one more than the largest qint64, while -2^63
    // still fits. So 12.0 becomes the integer 12, and 12.5 stays a real.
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
    // The 'f' form keeps exponents out, and the shortest precision writes just the digits needed
    // to read the same double back.
    return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
}
