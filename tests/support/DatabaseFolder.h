#pragma once

#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "tests/support/TempFolder.h"

#include <QString>

// An empty database folder of its own and the settings of a workstation that uses it,
// installed in the application context for as long as the object lives: the program
// folder (with its html pages) and the dictionary are the build's. At its end the
// environment is the one it found.
class DatabaseFolder
{
public:
    DatabaseFolder();
    ~DatabaseFolder();
    DatabaseFolder(const DatabaseFolder &) = delete;
    DatabaseFolder &operator=(const DatabaseFolder &) = delete;

    // Ends with the separator.
    QString path() const { return m_path; }
    QString file(const QString &relative) const { return m_path + relative; }
    QString studioIni() const { return file(QStringLiteral("studio.ini")); }
    // The workstation settings file of the test (not created).
    QString settingsFile() const { return m_settingsFile; }

    SettingsCollection &settings() { return m_settings; }
    void set(const QString &name, const KvValue &value) { m_settings.item(name).setValue(value); }

private:
    TempFolder m_folder;
    TempFolder m_workstation;
    QString m_path;
    QString m_settingsFile;
    SettingsCollection m_settings;
    // The whole environment as it was, with the folders a test reads from its settings
    // (ReadFolders), so that the next test does not find this one's layouts or temporary folder.
    SettingsEnvironment m_previous;
};
