#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Text of ";"-separated values, one record a line. A value that begins with a double quote
// runs to the closing quote and may hold ";", line breaks and doubled quotes.
namespace CsvText {

struct Record
{
    int line;             // 1-based line the record begins on
    QStringList fields;
};

// Blank lines are no records. unclosed, when given, tells the line of a quote left open
// (0 when none); the text up to the end is then the last value.
QList<Record> parse(const QString &text, int *unclosed = nullptr);
// The value as a field: quoted when it holds a separator, a quote or a line break.
QString field(const QString &value);

} // namespace CsvText
