#include "main/archive/MarcaEliminazione.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "shared/system/INIWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSuffisso = QStringLiteral(".eliminazione");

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
    return m_marca.take(percorso(database, codice));
}

void MarcaEliminazione::rilascia()
{
    m_marca.release();
}

bool MarcaEliminazione::inCorso(const QString &database, const QString &codice)
{
    return MarkFile::held(percorso(database, codice));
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
