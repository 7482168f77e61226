#include "platform/data/DatabaseFailure.h"

#include <QDir>
#include <sqlite3.h>

namespace {

std::function<QStringList(const QString &)> &reader()
{
    static std::function<QStringList(const QString &)> value;
    return value;
}

// " Postazioni collegate: A, B." when the register names anyone.
QString connected(const QString &file)
{
    const QStringList names = DatabaseFailure::holders(file);
    return names.isEmpty() ? QString() : QStringLiteral(" Postazioni collegate: %1.").arg(names.join(QStringLiteral(", ")));
}

} // namespace

namespace DatabaseFailure {

QString describe(int nativeError, const QString &file, const QString &detail, int waited)
{
    const QString name = QDir::toNativeSeparators(file);
    QString text;
    switch (nativeError & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        text = QStringLiteral("Il database '%1' è danneggiato o non è un database del programma.").arg(name);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = (waited < 1000 ? QStringLiteral("Il database '%1' è in uso da un'altra postazione.").arg(name)
                              : QStringLiteral("Il database '%1' è in uso da un'altra postazione e non si è liberato entro %2 "
                                               "secondi.")
                                    .arg(name)
                                    .arg((waited + 500) / 1000))
               + connected(file);
        break;
    case SQLITE_READONLY:
        text = QStringLiteral("Il database '%1' non può essere scritto: il file o la sua cartella sono in sola lettura.").arg(name);
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        text = QStringLiteral("Il database '%1' non può essere aperto: verificare che il file e la sua cartella esistano e siano "
                              "accessibili.")
                   .arg(name);
        break;
    case SQLITE_IOERR:
        text = QStringLiteral("Errore di lettura o scrittura sul database '%1': verificare il disco o il collegamento alla "
                              "cartella condivisa.")
                   .arg(name);
        break;
    case SQLITE_FULL:
        text = QStringLiteral("Il disco del database '%1' è pieno.").arg(name);
        break;
    default:
        text = QStringLiteral("Impossibile aprire il database '%1'.").arg(name);
        break;
    }
    return detail.isEmpty() ? text : text + QStringLiteral(" (Dettaglio: %1)").arg(detail);
}

QString waiting(const QString &file, int secondsLeft)
{
    return QStringLiteral("Il database '%1' è in uso da un'altra postazione.%2\nAttendere: il programma riprova ancora per "
                          "%3 secondi.")
        .arg(QDir::toNativeSeparators(file), connected(file))
        .arg(secondsLeft);
}

void setHolders(std::function<QStringList(const QString &)> value)
{
    reader() = std::move(value);
}

QStringList holders(const QString &file)
{
    return reader() ? reader()(file) : QStringList();
}

} // namespace DatabaseFailure
