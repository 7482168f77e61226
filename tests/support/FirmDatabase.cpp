#include "tests/support/FirmDatabase.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "tests/support/FirmFiles.h"

#include <gtest/gtest.h>

FirmDatabase::FirmDatabase()
{
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    EXPECT_TRUE(creator.CreateDatabase({QStringLiteral("001"), 1, m_folder.path()}, m_folder.path(), QStringLiteral("Kestrova")));
    EXPECT_TRUE(creator.CreateDatabase({QStringLiteral("Regarch001"), 1, m_folder.path()}, m_folder.path(),
                                       QStringLiteral("Regarch")));
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    manager.setDictionaryPath(dictionaryFile());
    EXPECT_TRUE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), mainFile()}));
    EXPECT_TRUE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), m_folder.file(QStringLiteral("Regarch001.mdb"))}));
}

FirmDatabase::~FirmDatabase()
{
    CommonApplication::instance().databaseManager().Close();
}
