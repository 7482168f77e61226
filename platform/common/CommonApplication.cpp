#include "platform/common/CommonApplication.h"
#include "platform/common/IManagerSettings.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/data/ConnectionState.h"

#include <QFileInfo>

CommonApplication::CommonApplication()
{
    // Reports naming one of the open firm's files read through the firm's own connection.
    ConnectionState::setSharedResolver([this](const QString &file) -> std::shared_ptr<ConnectionState> {
        DatabaseManager &manager = m_databaseManager;
        for (DatabaseConnection *view : {&manager.mainConnection(), &manager.regarchConnection(), &manager.tempConnection()})
            if (view->isOpen() && QFileInfo(view->filePath()) == QFileInfo(file))
                return manager.state();
        return nullptr;
    });
}

CommonApplication &CommonApplication::instance()
{
    static CommonApplication application;
    return application;
}

ErrorReporter &CommonApplication::errorReporter()
{
    return ErrorReporter::instance();
}

void CommonApplication::LoadSettings()
{
    if (!m_manager)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Gestore delle impostazioni non impostato."),
                      QStringLiteral("CommonApplication.LoadSettings"));
    m_manager->Init();
    m_manager->LoadSettings();
    m_environment.setSettings(m_manager->settings());
    m_environment.ReadFolders();
    m_databaseManager.setDictionaryPath(m_environment.dictionaryPath());
}
