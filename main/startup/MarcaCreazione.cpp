#include "main/startup/MarcaCreazione.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/LockedFile.h"
#include "shared/system/INIWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSuffisso = QStringLiteral(".creazione.lck");
// The second line of the mark once the folder exists: only then is the folder the creation's.
const QByteArray kCartella = QByteArrayLiteral("cartella creata");

bool elencato(const QString &database, const QString &codice)
{
    INIWrapper elenco;
    elenco.setFilename(QDir(database).filePath(QStringLiteral("studio.ini")));
    return FileSystemObject::FileExists(elenco.filename()) && elenco.ReadSections().contains(codice, Qt::CaseInsensitive);
}

} // namespace

QString MarcaCreazione::percorso(const QString &database, const QString &codice)
{
    return QDir(database).filePath(codice + kSuffisso);
}

bool MarcaCreazione::prendi(const QString &database, const QString &codice, const QString &operazione, QStringList *detti)
{
    if (!m_marca.take(percorso(database, codice)))
        return false;
    if (m_marca.wasLeft()) {
        const QString detto = ripara(database, codice, m_marca.content());
        if (detti && !detto.isEmpty())
            *detti << detto;
    }
    m_operazione = operazione;
    return m_marca.write(operazione.toUtf8() + '\n');
}

bool MarcaCreazione::cartellaCreata()
{
    return m_marca.write(m_operazione.toUtf8() + '\n' + kCartella + '\n');
}

void MarcaCreazione::rilascia()
{
    m_marca.release();
}

void MarcaCreazione::lascia()
{
    m_marca.leave();
}

QString MarcaCreazione::ripara(const QString &database, const QString &codice, const QByteArray &contenuto)
{
    if (elencato(database, codice))
        return QString();
    const QList<QByteArray> righe = contenuto.split('\n');
    const QString operazione = righe.value(0).isEmpty() ? QStringLiteral("creazione") : QString::fromUtf8(righe.value(0));
    const QFileInfo cartella(QDir(database).filePath(codice));
    const QString mostrata = QDir::toNativeSeparators(cartella.absoluteFilePath());
    if (!cartella.exists() || cartella.isSymLink() || !cartella.isDir())
        return QString();
    // A folder the creation found already there is not its own, unless it is still empty.
    if (righe.value(1) != kCartella) {
        if (!QDir().rmdir(cartella.absoluteFilePath()))
            return QString();
    } else {
        try {
            FileSystemObject::DeleteFolder(cartella.absoluteFilePath(), database);
        } catch (const KvError &error) {
            return QStringLiteral("La %1 dello studio %2 era stata interrotta prima che lo studio fosse aggiunto all'elenco; "
                                  "non è stato possibile eliminare la cartella incompleta %3: %4")
                .arg(operazione, codice, mostrata, error.description());
        }
    }
    return QStringLiteral("La %1 dello studio %2 era stata interrotta prima che lo studio fosse aggiunto all'elenco: la "
                          "cartella incompleta %3 è stata eliminata e nessuno studio è stato aggiunto.")
        .arg(operazione, codice, mostrata);
}

QStringList MarcaCreazione::CompletaInterrotte(const QString &database)
{
    QStringList detti;
    const QDir cartella(database);
    if (database.isEmpty() || !cartella.exists())
        return detti;
    // The list's lock of a program killed while it replaced the list.
    LockedFile::removeStale(cartella.filePath(QStringLiteral("studio.ini")));
    static const QRegularExpression nome(QStringLiteral("^([0-9]{3,})\\.creazione\\.lck$"));
    for (const QFileInfo &voce : cartella.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = nome.match(voce.fileName());
        if (!match.hasMatch())
            continue;
        MarkFile marca;
        if (!marca.take(voce.absoluteFilePath()))
            continue;
        const QString detto = ripara(database, match.captured(1), marca.content());
        if (!detto.isEmpty())
            detti << detto;
    }
    return detti;
}
