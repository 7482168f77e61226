#include "tools/updatevarkv/Aggiornamento.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"

#include <QDir>
#include <algorithm>

namespace UpdateVarKV {

bool Aggiornamento::Init(const QString &PercorsoRoot)
{
    try {
        Percorso = UpdateFiles::withSeparator(PercorsoRoot) + Versione;
        DBGEN = ElencoComandi(UpdateFiles::entry(Percorso, QStringLiteral("DBGEN")));
        DBRegarch = ElencoComandi(UpdateFiles::entry(Percorso, QStringLiteral("DBRegarch")));
        DBCOM = ElencoComandi(UpdateFiles::entry(Percorso, QStringLiteral("DBCOM")));
        const QString dictionary = UpdateFiles::entry(Percorso, QStringLiteral("dictionary.mdb"));
        Dizionario = FileSystemObject::FileExists(dictionary) ? dictionary : QString();
        return true;
    } catch (const KvError &error) {
        LastErrorMessage = UpdateFiles::errorText(error);
        return false;
    }
}

QStringList Aggiornamento::ElencoComandi(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    std::sort(names.begin(), names.end());   // ordinal: upper case before lower case
    QStringList files;
    for (const QLatin1String prefix : {QLatin1String("STR"), QLatin1String("CMD")})
        for (const QString &name : names)
            if (name.left(3).toUpper() == prefix)
                files << QDir::toNativeSeparators(UpdateFiles::withSeparator(folder) + name);
    return files;
}

} // namespace UpdateVarKV
