#pragma once

#include "platform/data/KvValue.h"
#include "platform/data/Recordset.h"

#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <utility>

class AdoConnection;
class ConnectionState;
struct sqlite3_stmt;

// A parameter bound to a "?" of the command text, in the order appended.
class Parameter
{
public:
    Parameter() = default;
    Parameter(const QString &name, int type, const KvValue &value) : m_name(name), m_type(type), m_value(value) {}
    Parameter(const QString &name, int type, KvValue &&value) : m_name(name), m_type(type), m_value(std::move(value)) {}
    const QString &name() const { return m_name; }
    int type() const { return m_type; }
    const KvValue &value() const { return m_value; }
    void setValue(const KvValue &value) { m_value = value; }

private:
    QString m_name;
    int m_type = 0;
    KvValue m_value;
};

class Parameters
{
public:
    void Append(Parameter parameter) { m_items.push_back(std::move(parameter)); }
    int count() const { return static_cast<int>(m_items.size()); }
    // 0-based position, or the name without regard to case.
    Parameter &item(int index);
    Parameter &item(const QString &name);
    void Clear() { m_items.clear(); }

private:
    // Commands take a few parameters: they are held in place.
    QVarLengthArray<Parameter, 8> m_items;
};

// A statement with bound parameters. It stays prepared between runs, so that
// executing it again only binds the new values.
class Command
{
public:
    Command() = default;
    ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    void setActiveConnection(const AdoConnection &connection);
    void setCommandText(const QString &sql);
    const QString &commandText() const { return m_sql; }
    Parameters &parameters() { return m_parameters; }
    static Parameter CreateParameter(const QString &name, int type, KvValue value) { return Parameter(name, type, std::move(value)); }
    // Runs the statement; a statement that yields rows gives its recordset.
    std::shared_ptr<Recordset> Execute(int *recordsAffected = nullptr);

private:
    void finalize();

    std::shared_ptr<ConnectionState> m_connection;
    QString m_sql;
    Parameters m_parameters;
    sqlite3_stmt *m_statement = nullptr;
    bool m_ran = false;   // m_statement ran and was not reset since
};
