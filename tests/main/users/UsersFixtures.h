/*
 * Builds a firm on disk through the login's own creation and hands tests an open set of databases
 * for it. Creation comes first, because the settings and paths that follow name the firm and files
 * it makes; then the main, archive and temporary databases are opened through the application's
 * shared manager. Since the manager and the error reporter are singletons, tear-down closes the
 * manager so that the next test does not start with this firm open.
 */
#pragma once

#include "main/startup/FrmLogon.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <gtest/gtest.h>

// A database folder with the firm "Studio Alfa" (001, first user's password "segreta")
// made by the login's firm creation, opened as the start-up opens it, the principal
// logged in.
class CreatedFirm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desk = ScriptedInteraction::install();
        FrmLogon logon;
        ASSERT_EQ(logon.CreaStudioDaConsole(QStringLiteral("Studio Alfa"), QStringLiteral("segreta")), QStringLiteral("001"));
        // Creation can hand back a code and still have reported a problem, so the error count is
        // checked as well as the code.
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 0);
        folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("001"));
        folder.set(QStringLiteral("NomeStudio"), QStringLiteral("Studio Alfa"));
        folder.set(QStringLiteral("Operatore"), QStringLiteral("Professionista"));
        folder.set(QStringLiteral("PathDBStudioMdb"), mainFile());
        folder.set(QStringLiteral("PathDBRegarchMdb"), regarchFile());
        open();
    }
    void TearDown() override { manager().Close(); }

    static DatabaseManager &manager() { return CommonApplication::instance().databaseManager(); }
    // The folder and the file both carry the code: "001" gives 001/001.mdb below the test folder.
    QString mainFile(const QString &code = QStringLiteral("001")) const
    {
        return folder.file(code + QDir::separator() + code + QStringLiteral(".mdb"));
    }
    QString regarchFile(const QString &code = QStringLiteral("001")) const
    {
        return folder.file(code + QDir::separator() + QStringLiteral("Regarch") + code + QStringLiteral(".mdb"));
    }
    // The dictionary path is set before the first opening. A failed ASSERT leaves this method but
    // does not stop the calling test.
    void open()
    {
        manager().setDictionaryPath(dictionaryFile());
        ASSERT_TRUE(manager().OpenMain({QStringLiteral("Kestrova"), 1, QString(), mainFile()}));
        ASSERT_TRUE(manager().OpenRegarch({QStringLiteral("Regarch"), 1, QString(), regarchFile()}));
        ASSERT_TRUE(manager().OpenTemp());
    }
    static QStringList errors()
    {
        QStringList texts;
        for (const ErrorEntry &entry : ErrorReporter::instance().entries())
            texts << entry.description;
        return texts;
    }

    DatabaseFolder folder;
    std::shared_ptr<ScriptedInteraction> desk;
};
