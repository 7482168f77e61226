#include "main/clients/ElencoIdSoggetti.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QStringList>

QList<qint64> ElencoIdSoggetti::leggi(const QString &testo)
{
    QList<qint64> ids;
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
