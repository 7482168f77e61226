#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The few rewrites the data layer applies to the statements it runs, and the light
// parse of a select list that names duplicate result columns.
namespace SqlPreprocessor {

// Gives the schema name under which a database file is reachable on the connection.
using SchemaForFile = std::function<QString(const QString &filePath)>;

// "@@identity" becomes last_insert_rowid(); "[<file path>].name" and "[<file>].[name]"
// become "<schema>.name". Text inside literals and comments is left alone.
QString rewrite(const QString &sql, const SchemaForFile &schemaForFile);

// The top-level items of a SELECT's column list as written; for each item that is a
// plain qualified column without alias ("C.CodiceFiscale") that text, otherwise "".
QStringList qualifiedSelectItems(const QString &sql);

// True when nothing but blanks, ";" and comments follows.
bool isBlankTail(const QString &tail);

} // namespace SqlPreprocessor
