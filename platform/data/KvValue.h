#pragma once

#include <QString>
#include <QVariant>

// A value with the three empty states the program relies on: Empty (never set),
// Null (a database NULL) and Nothing (no object). Empty reads as "" in text use,
// 0 in numeric use and False in Boolean use; Null reads the same way.
class KvValue
{
public:
    enum class State { Empty, Null, Nothing, Value };

    KvValue() = default;
    KvValue(const QVariant &value);
    KvValue(const QString &value) : m_state(State::Value), m_value(value) {}
    KvValue(const char *value) : KvValue(QString::fromUtf8(value)) {}
    KvValue(int value) : m_state(State::Value), m_value(value) {}
    KvValue(qint64 value) : m_state(State::Value), m_value(value) {}
    KvValue(double value) : m_state(State::Value), m_value(value) {}
    KvValue(bool value) : m_state(State::Value), m_value(value) {}

    static KvValue null() { return KvValue(State::Null); }
    static KvValue nothing() { return KvValue(State::Nothing); }

    State state() const { return m_state; }
    bool isEmpty() const { return m_state == State::Empty; }
    bool isNull() const { return m_state == State::Null; }
    bool isNothing() const { return m_state == State::Nothing; }
    bool hasValue() const { return m_state == State::Value; }
    // Empty, Null, Nothing, or a text that is empty after trimming blanks.
    bool isBlank() const;
    bool isNumber() const;
    bool isText() const;

    QString toString() const;
    qint64 toLongLong() const;
    int toInt() const { return static_cast<int>(toLongLong()); }
    double toDouble() const;
    bool toBool() const;
    // The stored value; an invalid QVariant for the empty states.
    const QVariant &variant() const { return m_value; }

    bool operator==(const KvValue &other) const;
    bool operator!=(const KvValue &other) const { return !(*this == other); }

private:
    explicit KvValue(State state) : m_state(state) {}

    State m_state = State::Empty;
    QVariant m_value;
};
