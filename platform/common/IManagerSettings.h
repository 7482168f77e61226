#pragma once

#include <QString>

class ErrorReporter;
class SettingsCollection;

// What the application context needs of the program's settings manager.
class IManagerSettings
{
public:
    virtual ~IManagerSettings() = default;
    // Null before Init.
    virtual SettingsCollection *settings() = 0;
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;
    virtual void Init() = 0;
    virtual ErrorReporter *errors() = 0;
    virtual QString keyRegistry() const = 0;
    // The workstation's settings file, for what the program remembers there by itself.
    virtual QString settingsFile() const { return QString(); }
};
