#include "tools/updatevarkv/Databases.h"
#include "tools/updatevarkv/INIWrapper.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/data/AdoConnection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace UpdateVarKV {

namespace {

QString databasePath(const QString &value, const QString &percorsoDB)
{
    const QString path = value.trimmed();
    return path.startsWith(QLatin1Char('&')) ? path.mid(1) : percorsoDB + path;
}

} // namespace

const QString Databases::NoVersion = QStringLiteral("[NESSUNA]");

bool Databases::Init(const QString &STUDIOINI, int edizione, const QString &percorsoDB)
{
    m_items.clear();
    try {
        INIWrapper ini;
        ini.setFileName(STUDIOINI);
        QList<Database> firms;
        for (const QString &section : ini.ReadSections()) {
            const QString art = ini.ReadValue(section, QStringLiteral("Art"));
            const bool company = art == QLatin1String("503");
            if (company != (edizione == 1))
                continue;
            Database firm;
            firm.Key = QStringLiteral("K") + section;
            for (const Database &other : firms)
                if (other.Key.compare(firm.Key, Qt::CaseInsensitive) == 0)
                    throw KvError(ErrorNumbers::KeyAlreadyPresent,
                                  QStringLiteral("Chiave già associata ad un elemento dell'insieme: ") + firm.Key,
                                  QStringLiteral("Databases"));
            firm.Name = ini.ReadValue(section, QStringLiteral("Nome"));
            firm.Regarch_Path = databasePath(ini.ReadValue(section, QStringLiteral("PathRegarch")), percorsoDB);
            firm.Regarch_Version = GetDBVersion(firm.Regarch_Path, QStringLiteral("regarchVersione"));
            firm.GEN_Path = databasePath(ini.ReadValue(section, QStringLiteral("Path")), percorsoDB);
            firm.GEN_Version = GetDBVersion(firm.GEN_Path, QStringLiteral("Versione"));
            firms << firm;
        }
        ini.CloseFile();
        m_items = firms;
        return true;
    } catch (const KvError &error) {
        LastError = UpdateFiles::errorText(error);
        return false;
    }
}

QString Databases::GetDBVersion(const QString &FullDBPath, const QString &VersionTableName)
{
    QString version = NoVersion;
    try {
        AdoConnection connection;
        connection.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + FullDBPath, QString(), QString());
        auto rows = connection.Execute(QStringLiteral("Select * From ") + VersionTableName);
        if (rows && !rows->eof()) {
            const KvValue value = rows->value(QStringLiteral("Versione"));
            if (value.hasValue())
                version = value.toString();
        }
        if (rows)
            rows->Close();
        connection.Close();
    } catch (const KvError &) {
        // A database without a readable version is listed with none.
    }
    return version;
}

Database *Databases::Item(int position)
{
    return position >= 1 && position <= Count() ? &m_items[position - 1] : nullptr;
}

Database *Databases::Item(const QString &key)
{
    for (Database &firm : m_items)
        if (firm.Key.compare(key, Qt::CaseInsensitive) == 0)
            return &firm;
    return nullptr;
}

} // namespace UpdateVarKV
