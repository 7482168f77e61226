#include "platform/data/Format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace {

QString asText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return value.toDate().toString(u"dd/MM/yyyy");
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        return when.toString(when.time() == QTime(0, 0) ? u"dd/MM/yyyy" : u"dd/MM/yyyy HH:mm:ss");
    }
    default:
        return value.toString();
    }
}

// Dates come as Qt dates, as the tables keep them (yyyymmdd texts or numbers) or
// as typed on screen (dd/mm/yyyy); SQLite's own date functions give ISO texts.
QDate toDate(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    for (const char16_t *form : {u"yyyyMMdd", u"d/M/yyyy", u"yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, form);
        if (date.isValid())
            return date;
    }
    return {};
}

// Numeric texts from the tables use "."; a text typed in a box uses the locale.
bool toNumber(const QVariant &value, double &number)
{
    bool ok = false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        number = text.toDouble(&ok);
        if (!ok)
            number = QLocale().toDouble(text, &ok);
    } else if (value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::QDateTime) {
        number = value.toDouble(&ok);
    }
    return ok && std::isfinite(number);
}

// Half away from zero on the value as 15 significant digits show it, so that
// 1.005 (stored as 1.00499...) gives 1.01 as the old pictures did.
double roundTo(double number, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = QString::number(number * scale, 'g', 15).toDouble();
    return std::round(scaled) / scale;
}

QString zeroPadded(const QVariant &value, qsizetype width)
{
    qint64 whole = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        whole = value.toLongLong();
        break;
    default: {
        double number = 0;
        if (!toNumber(value, number) || std::abs(number) >= 0x1p62)
            return asText(value);
        whole = qint64(roundTo(number, 0));
    }
    }
    const QString digits = QString::number(whole).remove(u'-').rightJustified(width, u'0');
    return whole < 0 ? u'-' + digits : digits;
}

QString amount(const QVariant &value, bool leadingZero)
{
    double number = 0;
    if (!toNumber(value, number))
        return asText(value);
    const QLocale locale;
    const double rounded = roundTo(number, 2);
    QString text = locale.toString(rounded, 'f', 2);
    // "#,###.00" has no digit before the decimal point of a value below one.
    if (!leadingZero && std::abs(rounded) < 1)
        text.remove(text.indexOf(locale.decimalPoint()) - 1, 1);
    return text;
}

} // namespace

namespace Format {

QString apply(const QVariant &value, const QString &picture)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString lower = picture.toLower();
    if (lower == u"dd/mm/yyyy" || lower == u"dd/mm/yy" || lower == u"yyyymmdd") {
        const QDate date = toDate(value);
        return date.isValid() ? date.toString(QString(lower).replace(u'm', u'M')) : asText(value);
    }
    if (!lower.isEmpty() && lower.count(u'0') == lower.size())
        return zeroPadded(value, lower.size());
    if (lower == u"#,##0.00" || lower == u"#,###.00")
        return amount(value, lower == u"#,##0.00");
    return asText(value);
}

} // namespace Format
