#pragma once

#include "platform/data/KvValue.h"

#include <QString>
#include <vector>

class Recordset;

// One column of a recordset, read at the current row.
class Field
{
public:
    // Type codes reported for the declared column types.
    enum Type { SmallInt = 2, Integer = 3, Double = 5, Date = 7, Boolean = 11, TinyInt = 17,
                VarChar = 200, LongVarChar = 201 };

    Field(Recordset *recordset, int index) : m_recordset(recordset), m_index(index) {}

    QString name() const;
    KvValue value() const;
    void setValue(const KvValue &value);
    int type() const;
    int definedSize() const;
    // False for an expression column, whose type comes from its first value.
    bool isDeclared() const;
    // Twice the characters of a text, 4 or 8 for numbers, 0 for Null.
    int actualSize() const;
    // The next n characters of a text value, read from its start; Null when nothing is left.
    KvValue GetChunk(int characters);
    // The first call on a row replaces the value, later calls append.
    void AppendChunk(const QString &text);

    int index() const { return m_index; }

private:
    Recordset *m_recordset;
    int m_index;
};

class Fields
{
public:
    explicit Fields(Recordset *recordset) : m_recordset(recordset) {}
    int count() const;
    // Without regard to case; an unknown name is error 5.
    Field &item(const QString &name);
    // 0-based.
    Field &item(int index);
    bool contains(const QString &name) const;

private:
    friend class Recordset;
    Recordset *m_recordset;
    std::vector<Field> m_fields;
};
