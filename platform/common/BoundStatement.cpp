#include "platform/common/BoundStatement.h"
#include "platform/common/DatabaseConnection.h"
#include "platform/data/Command.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace {

std::shared_ptr<Recordset> run(DatabaseConnection &connection, const QString &sql, const QList<KvValue> &values,
                               int *changed)
{
    if (!connection.isOpen())
        throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("Il database non è aperto."),
                      QStringLiteral("BoundStatement"));
    Command command;
    command.setActiveConnection(connection.adoConnection());
    command.setCommandText(sql);
    // Bound by position: the parameters need no names.
    for (const KvValue &value : values)
        command.parameters().Append(Parameter(QString(), 0, value));
    return command.Execute(changed);
}

} // namespace

std::shared_ptr<Recordset> BoundStatement::open(DatabaseConnection &connection, const QString &sql,
                                                const QList<KvValue> &values)
{
    std::shared_ptr<Recordset> rows = run(connection, sql, values, nullptr);
    if (!rows)
        throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("L'istruzione non restituisce righe: ") + sql,
                      QStringLiteral("BoundStatement.open"));
    return rows;
}

int BoundStatement::execute(DatabaseConnection &connection, const QString &sql, const QList<KvValue> &values)
{
    int changed = 0;
    run(connection, sql, values, &changed);
    return changed;
}

QString BoundStatement::likePrefix(const QString &typed)
{
    QString escaped = typed;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
}
