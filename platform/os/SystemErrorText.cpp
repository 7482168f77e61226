#include "platform/os/SystemErrorText.h"

#include <QList>
#include <QPair>
#include <cstring>

namespace SystemErrorText {

QString italiano(const QString &text)
{
    // Longer phrases first, so that none is cut by a shorter one inside it.
    static const QList<QPair<QString, QString>> frasi{
        {QStringLiteral("Child process set up failed"), QStringLiteral("Preparazione del programma non riuscita")},
        {QStringLiteral("Process failed to start"), QStringLiteral("Il programma non si è avviato")},
        {QStringLiteral("Process operation timed out"), QStringLiteral("Tempo scaduto per il programma")},
        {QStringLiteral("Process crashed"), QStringLiteral("Il programma si è interrotto in modo anomalo")},
        {QStringLiteral("No such file or directory"), QStringLiteral("file o cartella inesistente")},
        {QStringLiteral("Permission denied"), QStringLiteral("permesso negato")},
        {QStringLiteral("Operation not permitted"), QStringLiteral("operazione non permessa")},
        {QStringLiteral("File exists"), QStringLiteral("il file esiste già")},
        {QStringLiteral("Is a directory"), QStringLiteral("è una cartella")},
        {QStringLiteral("Not a directory"), QStringLiteral("non è una cartella")},
        {QStringLiteral("Directory not empty"), QStringLiteral("la cartella non è vuota")},
        {QStringLiteral("No space left on device"), QStringLiteral("spazio su disco esaurito")},
        {QStringLiteral("Disk quota exceeded"), QStringLiteral("quota del disco superata")},
        {QStringLiteral("Read-only file system"), QStringLiteral("disco in sola lettura")},
        {QStringLiteral("Device or resource busy"), QStringLiteral("dispositivo o risorsa occupati")},
        {QStringLiteral("Resource temporarily unavailable"), QStringLiteral("risorsa temporaneamente non disponibile")},
        {QStringLiteral("Resource deadlock avoided"), QStringLiteral("blocco reciproco evitato")},
        {QStringLiteral("No locks available"), QStringLiteral("nessun blocco disponibile")},
        {QStringLiteral("File name too long"), QStringLiteral("nome del file troppo lungo")},
        {QStringLiteral("Too many open files"), QStringLiteral("troppi file aperti")},
        {QStringLiteral("Input/output error"), QStringLiteral("errore di lettura o scrittura sul dispositivo")},
        {QStringLiteral("Stale file handle"), QStringLiteral("riferimento al file non più valido")},
        {QStringLiteral("Connection timed out"), QStringLiteral("tempo di connessione scaduto")},
        {QStringLiteral("Host is down"), QStringLiteral("computer non raggiungibile")},
        {QStringLiteral("Invalid argument"), QStringLiteral("argomento non valido")},
        {QStringLiteral("Premature end of document."), QStringLiteral("il documento finisce prima del previsto.")},
        {QStringLiteral("Opening and ending tag mismatch."), QStringLiteral("un elemento si chiude con un nome diverso da quello di apertura.")},
        {QStringLiteral("Unknown error"), QStringLiteral("errore sconosciuto")},
    };
    QString result = text;
    for (const auto &[inglese, testo] : frasi)
        result.replace(inglese, testo, Qt::CaseInsensitive);
    return result;
}

QString perErrno(int error)
{
    return italiano(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace SystemErrorText
