#include "platform/common/CommonUtility.h"

#include <QDate>
#include <QRegularExpression>

QString CommonUtility::DateToDisplay(const QString &stored) const
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return QString();
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    if (!eightDigits.match(text).hasMatch())
        return stored;
    return text.mid(6, 2) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.left(4);
}

QString CommonUtility::DateToStorage(const QString &shown) const
{
    const QString text = shown.trimmed();
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    int year = 0, month = 0, day = 0;
    if (eightDigits.match(text).hasMatch()) {
        const int middle = text.mid(4, 2).toInt();
        if (middle >= 1 && middle <= 12) {
            year = text.left(4).toInt();
            month = middle;
            day = text.mid(6, 2).toInt();
        } else {
            day = text.left(2).toInt();
            month = text.mid(2, 2).toInt();
            year = text.mid(4, 4).toInt();
        }
    } else {
        const QRegularExpressionMatch m = slashed.match(text);
        if (!m.hasMatch())
            return QString();
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year = CompleteYear(year);
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyyMMdd"));
}

int CommonUtility::CompleteYear(int twoDigitYear)
{
    // A year of this century that is not yet to come, else one of the last.
    return twoDigitYear + (2000 + twoDigitYear <= QDate::currentDate().year() ? 2000 : 1900);
}
