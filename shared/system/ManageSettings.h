#pragma once

#include "platform/common/IManagerSettings.h"
#include "platform/errors/ErrorReporter.h"

#include <QList>
#include <QString>
#include <memory>

// The program's settings: declared by Init, filled by LoadSettings from the registry, the
// workstation settings file Kestrova.ini beside the program (in the user's configuration
// folder when the program's folder cannot be written) and the program's own folders.
class ManageSettings : public IManagerSettings
{
public:
    // The program folder is the running program's unless one is given.
    explicit ManageSettings(const QString &programFolder = QString());

    SettingsCollection *settings() override { return m_settings.get(); }
    void LoadSettings() override;
    // Clears the error list; nothing is written back.
    void SaveSettings() override;
    void Init() override;
    ErrorReporter *errors() override { return m_errors; }
    QString keyRegistry() const override { return m_keyRegistry; }
    QString settingsFile() const override;

    // The failures of the last LoadSettings, kept until shown: the start-up shows them
    // with ShowLoadErrors once it can (they stay in the error list as well).
    const QList<ErrorEntry> &loadErrors() const { return m_loadErrors; }
    void ShowLoadErrors();

    // A folder trimmed, with native separators and exactly one separator at its end;
    // "" stays "".
    static QString AggiungiSeparatore(const QString &folder);
    // The folder of the settings file and its companions: the program's folder, or the
    // user's configuration folder when the program's cannot be written.
    static QString CartellaImpostazioni(const QString &programFolder);

    static const QString RegistryKey;   // under HKEY_LOCAL_MACHINE
    static const QString SettingsFile;  // "Kestrova.ini"

private:
    void load();
    // A settings file that cannot be read as one is copied aside and started afresh, and the
    // operator is told why the program asks again what the file used to say.
    void conservaSeIlleggibile(const QString &file);

    ErrorReporter *m_errors;
    QString m_keyRegistry;
    std::unique_ptr<SettingsCollection> m_settings;
    QString m_programFolder;
    QList<ErrorEntry> m_loadErrors;
};
