#include "platform/data/Catalog.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionState.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <sqlite3.h>

namespace {

QString bracketName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char(']')))
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nome non valido: ") + name, QStringLiteral("Catalog"));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

void Catalog::setActiveConnection(const AdoConnection &activeConnection)
{
    m_connection = activeConnection.state();
}

ConnectionState &Catalog::connection() const
{
    if (!m_connection || !m_connection->isOpen())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il catalogo non ha una connessione aperta."),
                      QStringLiteral("Catalog"));
    return *m_connection;
}

QList<Catalog::Table> Catalog::list() const
{
    QList<Table> tables;
    sqlite3_stmt *stmt = connection().prepare(
        QStringLiteral("SELECT name, type FROM main.sqlite_schema WHERE type IN ('table', 'view') "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (connection().step(stmt) == SQLITE_ROW)
        tables.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
                       QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))).toUpper()});
    sqlite3_finalize(stmt);
    return tables;
}

Catalog::Table Catalog::Tables::item(const QString &name) const
{
    for (const Table &table : m_catalog->list())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Tabella inesistente: ") + name,
                  QStringLiteral("Catalog.Tables"));
}

int Catalog::Tables::count() const
{
    return static_cast<int>(m_catalog->list().size());
}

QStringList Catalog::Tables::names() const
{
    QStringList names;
    for (const Table &table : m_catalog->list())
        names << table.name;
    return names;
}

void Catalog::Views::Append(const QString &name, const QString &commandText)
{
    m_catalog->connection().exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(bracketName(name), commandText));
}

void Catalog::Views::Delete(const QString &name)
{
    m_catalog->connection().exec(QStringLiteral("DROP VIEW %1").arg(bracketName(name)));
}
