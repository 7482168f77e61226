#pragma once

#include "platform/data/Field.h"

#include <QHash>
#include <QString>
#include <QVector>

struct sqlite3_stmt;

// The result columns of one prepared statement. Reading them costs more than running a short
// statement, so they are kept with the statement while SQLite keeps its preparation.
struct ResultColumns
{
    struct Column
    {
        QString name;
        QString qualifiedName;   // "q.c" when the select list wrote it so
        int type = Field::VarChar;
        int definedSize = 0;
        bool declared = false;
        QString database, table, origin;
    };

    QVector<Column> columns;
    // Each column by its case-folded name, then by its qualified name where no column has that name.
    QHash<QString, int> byName;
    // How many times SQLite had prepared the statement again when they were read: it does so
    // when another process changed the tables, and then every column may differ.
    int preparation = 0;

    // SQLite's count of the statement's preparations after the first.
    static int preparationOf(sqlite3_stmt *statement);
};
