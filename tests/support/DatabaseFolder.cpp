#include "tests/support/DatabaseFolder.h"
#include "platform/common/CommonApplication.h"
#include "tests/support/FirmFiles.h"

#include <QDir>
#include <QFile>

DatabaseFolder::DatabaseFolder()
{
    SettingsEnvironment &environment = CommonApplication::instance().environment();
    m_previous = environment;

    m_path = QDir(m_folder.path()).canonicalPath() + QDir::separator();
    m_settingsFile = m_workstation.file(QStringLiteral("Kestrova.ini"));
    for (const char *name : {"PathDatabase", "FullPathDictionary", "INIConfigFile", "CodiceStudio", "NomeStudio",
                             "Operatore", "PathDBStudioMdb", "PathDBRegarchMdb", "IDStudio", "PathMaster503", "PathModelli",
                             "PathModelliOriginali", "PathOrvaldaCommon"})
        m_settings.Add(QString::fromLatin1(name));
    set(QStringLiteral("PathDatabase"), m_path);
    set(QStringLiteral("FullPathDictionary"), dictionaryFile());
    set(QStringLiteral("INIConfigFile"), m_settingsFile);

    // The letter templates as a workstation's start puts them into the database folder,
    // and the word processor and printer-to-PDF program beside the programs.
    const QString models = m_path + QStringLiteral("ModelliRTF");
    QDir().mkpath(models + QStringLiteral("/Originali"));
    const QDir shipped(programFolder() + QStringLiteral("/templates"));
    for (const QString &name : shipped.entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
        QFile::copy(shipped.filePath(name), models + QDir::separator() + name);
        QFile::copy(shipped.filePath(name), models + QStringLiteral("/Originali/") + name);
    }
    set(QStringLiteral("PathModelli"), models);
    set(QStringLiteral("PathModelliOriginali"), models + QStringLiteral("/Originali"));
    set(QStringLiteral("PathOrvaldaCommon"), programFolder() + QLatin1Char('/'));

    environment.setSettings(&m_settings);
    environment.setProgramFolder(programFolder());
    environment.setDictionaryPath(dictionaryFile());
}

DatabaseFolder::~DatabaseFolder()
{
    CommonApplication::instance().environment() = m_previous;
}
