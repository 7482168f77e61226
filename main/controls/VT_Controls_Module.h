#pragma once

#include <QDate>
#include <QString>

class QPlainTextEdit;

// Editing rules of the masked text box for dates and numbers, over the box's inner
// edit. Date and number texts are single lines; caret positions count from 0 before
// the first character.
namespace VT_Controls_Module {

// The user's decimal separator, read again whenever a box is created.
inline QString DecimalSeparator = QStringLiteral(",");

// The text of an empty date box.
inline const QString DatePlaceholder = QStringLiteral("  /  /    ");

void DateKeyDown(QPlainTextEdit *edit, int &keyCode);
void DateClickCaret(QPlainTextEdit *edit);
void DateTypeDigit(int keyAscii, QPlainTextEdit *edit);
void DateClearPart(QPlainTextEdit *edit);
// A "/" typed ends the day or the month where the caret is.
void DateSeparator(QPlainTextEdit *edit);
// Characters after the first "." of a pattern.
int MaskDecimals(const QString &mask);
// The pattern a value is kept in: the digits and point of a number pattern, the
// d, m and y of a date pattern.
QString StorageMask(const QString &mask);

// A text as the user's locale reads a date: d/m/yyyy or d/m/yy ("-" also separates;
// short years completed by CommonUtility::CompleteYear). Invalid when it is no date.
QDate ReadDate(const QString &text);
bool IsDate(const QString &text);
// A text as LocaleNumber reads a number (the locale, then the program's notation), up to
// an amount's size.
bool ReadNumber(const QString &text, double *number);
// The text in a date pattern (dd, mm, yyyy, yy and literal characters) or in a number
// pattern (0, #, "." and ","); a text that does not read as a date or a number, and
// any text under an empty pattern, comes back unchanged.
QString FormatDate(const QString &text, const QString &pattern);
// The edit's text of a number box under a grouping pattern without its grouping
// symbols, which the box puts in itself and which are never decimals there ("1.2354,00"
// while a digit is typed among the thousands). Any other text comes back unchanged.
QString Ungrouped(const QString &text, const QString &mask);
QString FormatNumber(const QString &text, const QString &pattern);

} // namespace VT_Controls_Module
