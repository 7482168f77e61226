#include "main/archive/MarcaEliminazione.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "shared/system/INIWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSuffisso = QStringLiteral(".eliminazione");

struct flock tutto(short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

MarcaEliminazione::~MarcaEliminazione()
{
    rilascia();
}

QString MarcaEliminazione::percorso(const QString &database, const QString &codice)
{
    return QDir(database).filePath(codice + kSuffisso + QStringLiteral(".lck"));
}

bool MarcaEliminazione::prendi(const QString &database, const QString &codice)
{
    rilascia();
    const QString path = percorso(database, codice);
    const QByteArray name = QFile::encodeName(path);
    // A stale mark removed by another start between our open and our lock leaves us
    // holding a file nobody else sees: the lock counts only on the file under the name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        struct flock lock = tutto(F_WRLCK);
        if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            ::close(fd);
            return false;
        }
        struct stat held = {}, named = {};
        if (fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_percorso = path;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void MarcaEliminazione::rilascia()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that nobody takes a mark that is going.
    QFile::remove(m_percorso);
    ::close(m_fd);
    m_fd = -1;
    m_percorso.clear();
}

bool MarcaEliminazione::inCorso(const QString &database, const QString &codice)
{
    const int fd = ::open(QFile::encodeName(percorso(database, codice)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = tutto(F_RDLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

QStringList MarcaEliminazione::CompletaInterrotte(const QString &database)
{
    QStringList detti;
    const QDir cartella(database);
    if (database.isEmpty() || !cartella.exists())
        return detti;
    INIWrapper elenco;
    elenco.setFilename(cartella.filePath(QStringLiteral("studio.ini")));
    const QStringList elencati = FileSystemObject::FileExists(elenco.filename()) ? elenco.ReadSections() : QStringList();
    static const QRegularExpression nome(QStringLiteral("^([0-9]{3,})\\.eliminazione(\\.lck)?$"));
    QStringList codici;
    for (const QFileInfo &voce : cartella.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = nome.match(voce.fileName());
        if (match.hasMatch() && !codici.contains(match.captured(1)))
            codici << match.captured(1);
    }
    for (const QString &codice : std::as_const(codici)) {
        // Held while this start repairs, so that two starts never repair the same firm.
        MarcaEliminazione marca;
        if (!marca.prendi(database, codice))
            continue;
        const QFileInfo messa(cartella.filePath(codice + kSuffisso));
        const QString originale = cartella.filePath(codice);
        // Only the folder the deletion made: a real folder, never a link to elsewhere.
        if (!messa.exists() || messa.isSymLink() || !messa.isDir())
            continue;
        const QString mostrata = QDir::toNativeSeparators(messa.absoluteFilePath());
        if (elencati.contains(codice, Qt::CaseInsensitive)) {
            if (QFileInfo::exists(originale))
                detti << QStringLiteral("L'eliminazione dello studio %1 è stata interrotta, ma la cartella %2 esiste di nuovo: "
                                        "la cartella %3 non è stata toccata, verificarne il contenuto.")
                             .arg(codice, QDir::toNativeSeparators(originale), mostrata);
            else if (QDir().rename(messa.absoluteFilePath(), originale))
                detti << QStringLiteral("L'eliminazione dello studio %1 è stata interrotta prima che lo studio fosse tolto "
                                        "dall'elenco: lo studio è stato ripristinato com'era.").arg(codice);
            else
                detti << QStringLiteral("L'eliminazione dello studio %1 è stata interrotta e la cartella %2 non ha potuto "
                                        "riprendere il nome %3.").arg(codice, mostrata, QDir::toNativeSeparators(originale));
            continue;
        }
        try {
            FileSystemObject::DeleteFolder(messa.absoluteFilePath(), database);
            detti << QStringLiteral("L'eliminazione dello studio %1 era stata interrotta dopo che lo studio era stato tolto "
                                    "dall'elenco: è stata completata.").arg(codice);
        } catch (const KvError &error) {
            detti << QStringLiteral("L'eliminazione dello studio %1 era stata interrotta; non è stato possibile completarla: %2")
                         .arg(codice, error.description());
        }
    }
    return detti;
}
