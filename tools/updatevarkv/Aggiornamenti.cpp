#include "tools/updatevarkv/Aggiornamenti.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace UpdateVarKV {

bool Aggiornamenti::Init(const QString &PercorsoRoot, const QString &ultimaCartella)
{
    m_items.clear();
    UltimaVersione.clear();
    try {
        if (!FileSystemObject::FolderExists(PercorsoRoot))
            throw KvError(-1, QStringLiteral("Il percorso contenente i dati per l'aggiornamento ('") + PercorsoRoot
                                  + QStringLiteral("') non è stato trovato."));
        QStringList names;
        for (const QString &name : Versioni(PercorsoRoot))
            if (!(name > ultimaCartella))
                names << name;
        QStringList failures;
        for (const QString &name : names) {
            UltimaVersione = std::max(UltimaVersione, name);
            Aggiornamento version;
            version.Versione = name;
            if (!version.Init(PercorsoRoot))
                failures << version.LastErrorMessage;
            m_items << version;
        }
        if (m_items.isEmpty())
            throw KvError(-1, QStringLiteral("Nessuna versione è stata trovata all'interno del percorso con i dati per l'aggiornamento '")
                                  + PercorsoRoot + QStringLiteral("'."));
        if (!failures.isEmpty())
            throw KvError(-1, QStringLiteral("Errore durante la lettura della struttura con i comandi.\r\n")
                                  + failures.join(QStringLiteral("\r\n")));
        return true;
    } catch (const KvError &error) {
        LastErrorMessage = UpdateFiles::errorText(error);
        return false;
    }
}

QStringList Aggiornamenti::Versioni(const QString &PercorsoRoot, QStringList *ignorate)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}$"));
    QStringList names;
    for (const QString &folder : FileSystemObject::SubFolders(PercorsoRoot)) {
        const QString name = QFileInfo(folder).fileName();
        if (forma.match(name).hasMatch())
            names << name;
        else if (ignorate)
            *ignorate << name;
    }
    std::sort(names.begin(), names.end());
    return names;
}

const Aggiornamento *Aggiornamenti::Item(int position) const
{
    return position >= 1 && position <= Count() ? &m_items.at(position - 1) : nullptr;
}

const Aggiornamento *Aggiornamenti::Item(const QString &versione) const
{
    for (const Aggiornamento &version : m_items)
        if (version.Versione == versione)
            return &version;
    return nullptr;
}

} // namespace UpdateVarKV
