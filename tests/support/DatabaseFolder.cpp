#include "tests/support/DatabaseFolder.h"
#include "platform/common/CommonApplication.h"
#include "tests/support/FirmFiles.h"

#include <QDir>

DatabaseFolder::DatabaseFolder()
{
    SettingsEnvironment &environment = CommonApplication::instance().environment();
    m_previousSettings = environment.settings();
    m_previousProgramFolder = environment.programFolder();
    m_previousDictionary = environment.dictionaryPath();

    m_path = QDir(m_folder.path()).canonicalPath() + QDir::separator();
    m_settingsFile = m_workstation.file(QStringLiteral("Kestrova.ini"));
    for (const char *name : {"PathDatabase", "FullPathDictionary", "INIConfigFile", "CodiceStudio", "NomeStudio",
                             "Operatore", "PathDBStudioMdb", "PathDBRegarchMdb", "IDStudio", "PathMaster503"})
        m_settings.Add(QString::fromLatin1(name));
    set(QStringLiteral("PathDatabase"), m_path);
    set(QStringLiteral("FullPathDictionary"), dictionaryFile());
    set(QStringLiteral("INIConfigFile"), m_settingsFile);

    environment.setSettings(&m_settings);
    environment.setProgramFolder(QStringLiteral(KV_BIN_DIR));
    environment.setDictionaryPath(dictionaryFile());
}

DatabaseFolder::~DatabaseFolder()
{
    SettingsEnvironment &environment = CommonApplication::instance().environment();
    environment.setSettings(m_previousSettings);
    environment.setProgramFolder(m_previousProgramFolder);
    environment.setDictionaryPath(m_previousDictionary);
}
