#include "main/controls/VT_Controls_Module.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/LocaleNumber.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

namespace {

int caret(const QPlainTextEdit *edit)
{
    return edit->textCursor().selectionStart();
}

int selectionLength(const QPlainTextEdit *edit)
{
    const QTextCursor cursor = edit->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void setCaret(QPlainTextEdit *edit, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(edit->toPlainText().size())));
    edit->setTextCursor(cursor);
}

// Putting a text into the edit moves its caret to 0.
void setText(QPlainTextEdit *edit, const QString &text)
{
    edit->setPlainText(text);
}

// The leading whole number of a day or month part; blanks do not count.
int partValue(QString part)
{
    part.remove(QLatin1Char(' '));
    int digits = 0;
    while (digits < part.size() && part.at(digits).isDigit())
        ++digits;
    return part.left(digits).toInt();
}

double roundHalfAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Through 15 significant digits, so that 2.675 (2.67499...) gives 2.68.
    const double scaled = QString::number(value * scale, 'g', 15).toDouble();
    return std::round(scaled) / scale;
}

qsizetype firstOf(const QString &text, QStringView characters)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (characters.contains(text.at(i)))
            return i;
    return -1;
}

qsizetype lastOf(const QString &text, QStringView characters)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (characters.contains(text.at(i)))
            return i;
    return -1;
}

} // namespace

namespace VT_Controls_Module {

void DateKeyDown(QPlainTextEdit *edit, int &keyCode)
{
    const QString text = edit->toPlainText();
    const int day = partValue(text.mid(0, 2));
    const int month = partValue(text.mid(3, 2));
    switch (keyCode) {
    case 39: {
        int p = caret(edit) + 1;
        if (p == 2) {
            if (day > 31) {
                DateClearPart(edit);
                p = 0;
            } else {
                p = 3;
            }
        }
        if (p == 5) {
            if (month > 12) {
                DateClearPart(edit);
                p = 3;
            } else {
                p = 6;
            }
        }
        setCaret(edit, p);
        keyCode = 0;
        return;
    }
    case 37:
    case 8: {
        int p = caret(edit) - 1;
        if (p >= 0) {
            if (p == 2 || p == 5)
                --p;
            setCaret(edit, p);
        }
        keyCode = 0;
        return;
    }
    case 46:
        DateClearPart(edit);
        keyCode = 0;
        return;
    case 32:
        DateTypeDigit(0, edit);
        keyCode = 0;
        return;
    default:
        break;
    }
    if (keyCode >= 48 && keyCode <= 57) {
        DateTypeDigit(keyCode, edit);
        keyCode = 0;
    } else if (keyCode >= 96 && keyCode <= 105) {
        DateTypeDigit(keyCode - 48, edit);
        keyCode = 0;
    }
}

void DateClickCaret(QPlainTextEdit *edit)
{
    // A click past what was typed (an empty box, a date half typed) goes on from the first
    // place still blank: the digits typed next land where the date needs them.
    const QString text = edit->toPlainText();
    qsizetype typed = text.size();
    while (typed > 0 && !text.at(typed - 1).isDigit())
        --typed;
    int p = caret(edit);
    if (p > typed && !edit->textCursor().hasSelection())
        p = static_cast<int>(typed);
    if (p == 2 || p == 5)
        ++p;
    setCaret(edit, p);
}

void DateTypeDigit(int keyAscii, QPlainTextEdit *edit)
{
    const int p = caret(edit);
    // Typed over the whole date, a digit begins a new one.
    const QString text = selectionLength(edit) == edit->toPlainText().size() && keyAscii != 0 ? DatePlaceholder
                                                                                              : edit->toPlainText();
    const QChar typed = keyAscii == 0 ? QLatin1Char(' ') : QChar(keyAscii);
    setText(edit, text.left(p) + typed + text.mid(p + 1));
    setCaret(edit, p);
    if (keyAscii != 0 && p < 9) {
        int right = 39;
        DateKeyDown(edit, right);
    }
}

void DateClearPart(QPlainTextEdit *edit)
{
    const QString text = edit->toPlainText();
    if (selectionLength(edit) == text.size()) {
        setText(edit, DatePlaceholder);
        setCaret(edit, 0);
        return;
    }
    const int p = caret(edit);
    if (p == 0 || p == 1) {
        setText(edit, QStringLiteral("  ") + text.mid(2));
        setCaret(edit, 0);
    } else if (p == 3 || p == 4) {
        setText(edit, text.left(3) + QStringLiteral("  ") + text.mid(5));
        setCaret(edit, 3);
    } else if (p >= 6) {
        setText(edit, text.left(6) + QStringLiteral("    "));
        setCaret(edit, 6);
    }
}

void DateSeparator(QPlainTextEdit *edit)
{
    // A day or month of one digit gets its leading zero and the date goes on after it.
    const int p = caret(edit);
    if (selectionLength(edit) > 0 || p > 5)
        return;
    const int start = p < 3 ? 0 : 3;
    QString text = edit->toPlainText();
    const QString part = text.mid(start, 2).trimmed();
    if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }))
        return;
    text.replace(start, 2, part.rightJustified(2, QLatin1Char('0')));
    setText(edit, text);
    setCaret(edit, start + 3);
}

int MaskDecimals(const QString &mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(mask.size() - point - 1);
}

QString StorageMask(const QString &mask)
{
    const auto keep = [&mask](QStringView characters) {
        QString kept;
        for (const QChar c : mask)
            if (characters.contains(c))
                kept += c;
        return kept;
    };
    QString storage;
    if (mask.contains(QLatin1Char('0')) || mask.contains(QLatin1Char('#')))
        storage = keep(u".#0");
    if (mask.contains(QLatin1Char('m')) || mask.contains(QLatin1Char('d')) || mask.contains(QLatin1Char('y')))
        storage = keep(u"mdy");
    return storage;
}

QDate ReadDate(const QString &text)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{1,2}|\\d{4})$"));
    const QRegularExpressionMatch m = date.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() <= 2)
        year = CommonUtility::CompleteYear(year);
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

bool IsDate(const QString &text)
{
    return ReadDate(text).isValid();
}

bool ReadNumber(const QString &text, double *number)
{
    // The records and the validators read numbers so too: what code assigns keeps its size.
    // An amount too large to show to its decimals stays as it was given.
    return !LocaleNumber::tooLarge(text) && LocaleNumber::read(text, number);
}

QString Ungrouped(const QString &text, const QString &mask)
{
    const QString group = QLocale().groupSeparator();
    if (!mask.contains(QLatin1Char(',')) || group.isEmpty() || group == DecimalSeparator)
        return text;
    for (const QChar c : text)
        if (!c.isDigit() && !QStringView(u"+- ").contains(c) && !group.contains(c) && !DecimalSeparator.contains(c))
            return text;
    return QString(text).remove(group);
}

QString FormatDate(const QString &text, const QString &pattern)
{
    if (pattern.isEmpty())
        return text;
    const QDate date = ReadDate(text);
    if (!date.isValid())
        return text;
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i).toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c)
            ++run;
        if (c == QLatin1Char('d'))
            result += QString::number(date.day()).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
        else if (c == QLatin1Char('m'))
            result += QString::number(date.month()).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
        else if (c == QLatin1Char('y'))
            result += run <= 2 ? QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'))
                               : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        else
            result += pattern.mid(i, run);
        i += run;
    }
    return result;
}

QString FormatNumber(const QString &text, const QString &pattern)
{
    double value = 0;
    const qsizetype first = firstOf(pattern, u"0#.,");
    if (pattern.isEmpty() || first < 0 || !ReadNumber(text, &value))
        return text;
    const qsizetype last = lastOf(pattern, u"0#.,");
    const QString body = pattern.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString decimalPart = point < 0 ? QString() : body.mid(point + 1);
    const int minInteger = static_cast<int>(integerPart.count(QLatin1Char('0')));
    const int minDecimals = static_cast<int>(decimalPart.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + static_cast<int>(decimalPart.count(QLatin1Char('#')));

    const double rounded = roundHalfAway(std::abs(value), maxDecimals);
    const QString digits = QString::number(rounded, 'f', maxDecimals);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? digits : digits.left(dot);
    QString decimals = dot < 0 ? QString() : digits.mid(dot + 1);
    while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (whole == QLatin1String("0") && minInteger == 0)
        whole.clear();
    whole = whole.rightJustified(minInteger, QLatin1Char('0'));
    const QLocale locale;
    if (integerPart.contains(QLatin1Char(',')))
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, locale.groupSeparator());
    QString result = pattern.left(first) + whole;
    if (point >= 0)
        result += locale.decimalPoint() + decimals;
    result += pattern.mid(last + 1);
    return value < 0 && rounded != 0 ? QLatin1Char('-') + result : result;
}

} // namespace VT_Controls_Module
