#pragma once

// The statements a grid runs while it is watched, as SQLite expanded them with their
// values: the bare side of a grid benchmark runs the very statements of the grid's first page.

#include "platform/common/DatabaseConnection.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionState.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

class PageStatement
{
public:
    explicit PageStatement(DatabaseConnection &connection) : m_db(connection.adoConnection().state()->handle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &PageStatement::traced, this);
    }
    ~PageStatement() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    PageStatement(const PageStatement &) = delete;
    PageStatement &operator=(const PageStatement &) = delete;

    // The statements that read a page (a LIMIT of their own; no plan, no count): one for a
    // grid, one for each arm read of a grid of arms.
    QStringList pages() const
    {
        QStringList found;
        for (const QString &sql : m_seen)
            if (sql.contains(QLatin1String(" LIMIT "), Qt::CaseInsensitive) && !sql.startsWith(QLatin1String("EXPLAIN"), Qt::CaseInsensitive)
                && !sql.contains(QLatin1String("count("), Qt::CaseInsensitive))
                found << sql;
        return found;
    }

private:
    static int traced(unsigned, void *context, void *statement, void *)
    {
        if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement))) {
            static_cast<PageStatement *>(context)->m_seen << QString::fromUtf8(sql);
            sqlite3_free(sql);
        }
        return 0;
    }

    sqlite3 *m_db;
    QStringList m_seen;
};
