#pragma once

#include <QString>

class QLabel;
class QWidget;
class QXTextBox;

// The captions and boxes of the search and print filters, placed in twips.
namespace Caselle {

QLabel *etichetta(QWidget *parent, const QString &name, const QString &caption, double x, double y, double width);
// A date box takes ten characters, centred.
QXTextBox *casella(QWidget *parent, const QString &name, int format, int maxLength, double x, double y, double width);

// Refuses, naming the first by its caption (the box's accessible name), a date box of the
// filter holding a date that does not exist: read, it gives no date, and the filter would
// be applied without it.
void verificaDate(const QWidget *filter);
// The same for a print's filter, whose refusal is shown at once (a print that does not start
// says nothing): false when refused.
bool dateStampabili(const QWidget *filter, const QString &source);

// A text literal in apostrophes, an apostrophe inside it doubled.
QString quoted(const QString &text);
// The whole number a text begins with, 0 when it begins with none.
qint64 numero(const QString &text);
// dd/mm/yyyy to yyyymmdd; any other text is read as dd/mm/yy and gives 20yymmdd.
QString datastring(const QString &date);
// "column >= from", with " and column <= to" when to is given; "" when from is not.
QString compreso(const QString &column, const QString &from, const QString &to, const QString &fromLiteral,
                 const QString &toLiteral);

} // namespace Caselle
