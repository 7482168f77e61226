/*
 * Turns the comma-separated text of subject ids into numbers, those numbers back into SQL text,
 * and a single id into a name for the printout. A part that is not a whole number stops the
 * reading with an error, so perSql and nomeSchede can place the ids straight into their text.
 */
#include "main/clients/ElencoIdSoggetti.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseConnection.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QStringList>

QList<qint64> ElencoIdSoggetti::leggi(const QString &testo)
{
    QList<qint64> ids;
    // Splitting a blank text would give one empty part, which the loop refuses as not a number.
    if (testo.trimmed().isEmpty())
        return ids;
    for (const QString &parte : testo.split(QLatin1Char(','))) {
        bool numero = false;
        const qint64 id = parte.trimmed().toLongLong(&numero);
        if (!numero)
            throw KvError(ErrorNumbers::TypeMismatch,
                          QStringLiteral("L'elenco dei soggetti da stampare contiene «%1», che non è un identificativo di "
                                         "soggetto.")
                              .arg(parte.trimmed()),
                          QStringLiteral("ElencoIdSoggetti.leggi"));
        // Order and repeats are kept: "3, 3" gives two ids, so nomeSchede answers with the plural
        // name.
        ids << id;
    }
    return ids;
}

QString ElencoIdSoggetti::perSql(const QList<qint64> &ids)
{
    QStringList testi;
    testi.reserve(ids.size());
    for (qint64 id : ids)
        testi << QString::number(id);
    return testi.join(QLatin1Char(','));
}

QString ElencoIdSoggetti::nomeSchede(const QString &tabella, const QString &colonnaId, const QList<qint64> &ids)
{
    if (ids.size() != 1)
        return QStringLiteral("Schede soggetti");
    // The table and column are the program's own; the id is a number.
    AdoConnection db = CommonApplication::instance().databaseManager().mainConnection().adoConnection();
    auto rs = db.Execute(QStringLiteral("SELECT Denominazione FROM %1 WHERE %2 = %3").arg(tabella, colonnaId).arg(ids.first()));
    // No row, or a blank Denominazione, leaves this empty and the plural name is used.
    const QString nome = rs && !rs->eof() ? rs->value(QStringLiteral("Denominazione")).toString().simplified() : QString();
    return nome.isEmpty() ? QStringLiteral("Schede soggetti") : QStringLiteral("Scheda ") + nome;
}
