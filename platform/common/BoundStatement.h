#pragma once

#include "platform/data/KvValue.h"
#include "platform/data/Recordset.h"

#include <QList>
#include <QString>
#include <memory>

class DatabaseConnection;

// Statements whose outside values travel as parameters bound to the "?" of the text.
namespace BoundStatement {

std::shared_ptr<Recordset> open(DatabaseConnection &connection, const QString &sql, const QList<KvValue> &values);
// Answers the rows changed.
int execute(DatabaseConnection &connection, const QString &sql, const QList<KvValue> &values);
// The pattern of "column LIKE ? ESCAPE '\'" for rows beginning with the typed text,
// its wildcards taken literally.
QString likePrefix(const QString &typed);

} // namespace BoundStatement
