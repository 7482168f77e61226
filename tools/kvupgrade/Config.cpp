#include "tools/kvupgrade/Config.h"
#include "platform/errors/KvError.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/ManageSettings.h"
#include "shared/system/Registry.h"
#include "tools/kvupgrade/Dichiarazioni.h"
#include "tools/kvupgrade/GestioneLOG.h"
#include "tools/kvupgrade/SecurityTools.h"

#include <QDir>

namespace KVUpgrade {

namespace {

const QString SettingsFile = QStringLiteral("Bin/kestrova.ini");

// The platform's text to Boolean: a number (not 0 is True) or "True"/"False".
bool booleano(const QString &text)
{
    const QString value = text.trimmed();
    bool number = false;
    const double n = value.toDouble(&number);
    if (number)
        return n != 0;
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw KvError(13, QStringLiteral("Tipo non corrispondente"), QStringLiteral("Config.Init"));
}

QString siNo(bool value)
{
    return value ? QStringLiteral("Si") : QStringLiteral("No");
}

} // namespace

bool Config::fallisce(const QString &description)
{
    LastErrorDescription = description;
    GestioneLOG::ScriviLog(description);
    return false;
}

bool Config::Init(int articolo)
{
    try {
        Registry registry;
        const QString master = registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master"), QString());
        if (!master.isEmpty())
            Is501Present = SecurityTools::FileExists(percorsoIn(master, QStringLiteral("Bin/Kestrova.ini")));
        const QString master503 = registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master503"), QString());
        if (!master503.isEmpty())
            Is503Present = SecurityTools::FileExists(percorsoIn(master503, QStringLiteral("Bin/Kestrova.ini")));
        if (articolo == 0)
            articolo = Is501Present ? 501 : 503;
        if (articolo == 501) {
            ClientPath = ServerPath = QDir::toNativeSeparators(master);
        } else if (articolo == 503) {
            ClientPath = QDir::toNativeSeparators(master503);
            ServerPath = QDir::toNativeSeparators(master);
        }
        if (ClientPath.isEmpty())
            return fallisce(QStringLiteral("Impossibile determinare il percorso principale dell'installazione."));
        GestioneLOG::ScriviLog(QStringLiteral("ClientPath: ") + ClientPath);
        GestioneLOG::ScriviLog(QStringLiteral("ServerPath: ") + ServerPath);

        INIWrapper ini;
        ini.setFilename(percorsoIn(ClientPath, SettingsFile));
        GestioneLOG::ScriviLog(QStringLiteral("Apertura del file ") + ini.filename());
        if (ini.ReadSection(QStringLiteral("Path")).isEmpty())
            return fallisce(QStringLiteral("Il file di configurazione ") + ini.filename() + QStringLiteral(" non contiene informazioni."));
        ReportsPath = ini.ReadValue(QStringLiteral("Path"), QStringLiteral("PathReports"));
        GestioneLOG::ScriviLog(QStringLiteral("PathReports: ") + ReportsPath);
        LayoutsPath = ini.ReadValue(QStringLiteral("Path"), QStringLiteral("PathLayouts"));
        GestioneLOG::ScriviLog(QStringLiteral("LayoutsPath: ") + LayoutsPath);
        DictionaryPath = ini.ReadValue(QStringLiteral("Path"), QStringLiteral("FullPathDictionary"));
        GestioneLOG::ScriviLog(QStringLiteral("DictionaryPath: ") + DictionaryPath);
        DatabasePath = ini.ReadValue(QStringLiteral("Path"), QStringLiteral("PathDatabase"));
        GestioneLOG::ScriviLog(QStringLiteral("DatabasePath: ") + DatabasePath);

        BackupPath = conSeparatore(ServerPath) + QStringLiteral("Backup");
        QDir().mkpath(BackupPath);
        BackupPath = conSeparatore(BackupPath);
        GestioneLOG::ScriviLog(QStringLiteral("Crato il percorso ") + BackupPath);

        if (ini.ReadSection(QStringLiteral("Installation")).isEmpty())
            return fallisce(QStringLiteral("Il file di configurazione KESTROVA.INI non contiene informazioni."));
        IsClient = booleano(ini.ReadValue(QStringLiteral("Installation"), QStringLiteral("Client")));
        GestioneLOG::ScriviLog(QStringLiteral("Client installato: ") + siNo(IsClient));
        IsServer = booleano(ini.ReadValue(QStringLiteral("Installation"), QStringLiteral("Server")));
        GestioneLOG::ScriviLog(QStringLiteral("Server installato: ") + siNo(IsServer));
        AutoComplete = ini.ReadValue(QStringLiteral("Options"), QStringLiteral("AutoComplete")) == QLatin1String("1");
        GestioneLOG::ScriviLog(QStringLiteral("Autocomplete attivo: ") + siNo(AutoComplete));
        GestioneLOG::ScriviLog(QStringLiteral("Init() completato."));
        return true;
    } catch (const std::exception &) {
        GestioneLOG::ScriviLog(QStringLiteral("Init(): errore."));
        return false;
    }
}

} // namespace KVUpgrade
