#pragma once

#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsEnvironment.h"

class ErrorReporter;
class IManagerSettings;

// The application context: one of each shared object per process.
class CommonApplication
{
public:
    static CommonApplication &instance();

    void SetSettingsManager(IManagerSettings *manager) { m_manager = manager; }
    IManagerSettings *settingsManager() const { return m_manager; }
    // The manager's Init, then its LoadSettings; then the folders of the environment.
    void LoadSettings();

    DatabaseManager &databaseManager() { return m_databaseManager; }
    SettingsEnvironment &environment() { return m_environment; }
    CommonUtility &utility() { return m_utility; }
    ErrorReporter &errorReporter();

private:
    CommonApplication();

    IManagerSettings *m_manager = nullptr;
    DatabaseManager m_databaseManager;
    SettingsEnvironment m_environment;
    CommonUtility m_utility;
};
