#pragma once

#include "platform/data/KvValue.h"

#include <QString>

class Field;

// The SQL spelling of the program's statements.
class SqlDialect
{
public:
    // The apostrophe; every quoting helper doubles it.
    QString textDelimiter() const { return QStringLiteral("'"); }
    // The field's value with Null made safe: 0 for numeric types, "" for text and date
    // types, Empty for an expression column.
    KvValue FieldValue(const Field &field) const;
    QString IIfExpression(const QString &condition, const QString &thenPart, const QString &elsePart) const;
    // An expression giving the yyyymmdd text of a date expression.
    QString DateCondition(const QString &expression) const;
    // The text as an SQL literal.
    QString Quote(const QString &text) const;
};
