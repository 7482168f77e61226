#include "platform/data/DbErrors.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <sqlite3.h>

bool DbError::isUniqueViolation() const
{
    return nativeError == SQLITE_CONSTRAINT_UNIQUE;
}

QString DbError::explained() const
{
    static const struct
    {
        int code;
        const char *meaning;
    } meanings[] = {
        {SQLITE_READONLY, "Il database è in sola lettura: la modifica non può essere scritta."},
        {SQLITE_BUSY, "Il database è bloccato da un'altra postazione."},
        {SQLITE_LOCKED, "Il database è bloccato da un'altra postazione."},
        {SQLITE_FULL, "Il disco del database è pieno."},
        {SQLITE_IOERR, "Errore di lettura o scrittura del file del database."},
        {SQLITE_CORRUPT, "Il database è danneggiato."},
        {SQLITE_NOTADB, "Il database è danneggiato."},
        {SQLITE_CONSTRAINT, "Il database ha rifiutato i dati: un vincolo non è rispettato."},
    };
    QString meaning = QStringLiteral("Operazione sul database non riuscita.");
    for (const auto &known : meanings)
        if ((nativeError & 0xff) == known.code)
            meaning = QString::fromUtf8(known.meaning);
    return meaning + QStringLiteral("\r\nDettaglio: ") + description;
}

const DbError &DbErrors::item(int position) const
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("Errors.Item"));
    return m_items.at(position - 1);
}
