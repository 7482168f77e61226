#include "main/archive/EliminaRegarch_C.h"
#include "main/archive/MarcaEliminazione.h"
#include "main/startup/FrmLogon.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/LockFileUsers.h"
#include "tests/main/services/ServiceFormFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <functional>

namespace {

// The firm of the service form's tests beside a second firm of the same firm list.
class FirmDeletion : public ServiceForm
{
protected:
    void SetUp() override
    {
        ServiceForm::SetUp();
        FrmLogon logon;
        ASSERT_EQ(logon.CreaStudioDaConsole(QStringLiteral("Studio Bianchi"), QStringLiteral("chiave")), QStringLiteral("002"));
        folder.set(QStringLiteral("NomeStudio"), QStringLiteral("Studio Rossi"));
        ErrorReporter::instance().Clear();
    }

    // Every file below the folder with its bytes.
    static QMap<QString, QByteArray> contents(const QString &root)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(path.mid(root.size()), file.readAll());
        }
        return files;
    }
    QString firm() const { return folder.file(QStringLiteral("001")); }
    QByteArray studioIni() const
    {
        QFile file(folder.studioIni());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QStringList texts() const
    {
        QStringList found;
        for (const auto &shown : desk->shown())
            found << (shown.kind == QLatin1String("errors") && !shown.entries.isEmpty() ? shown.entries.last().description : shown.text);
        return found;
    }

    const QString first = QStringLiteral("Si desidera confermare l'ELIMINAZIONE dello studio  <001 - Studio Rossi> ?");
    const QString second = QStringLiteral("L'eliminazione dello studio  <001 - Studio Rossi> comporta anche l'eliminazione dell'Regarch ed è "
                                          "IRREVERSIBILE.\r\n\r\nSi consiglia di effettuare le copie di backup prima di proseguire."
                                          "\r\n\r\nProseguire?");
};

// A deletion whose firm list cannot be written once the folder has been moved aside.
class FailingList : public EliminaRegarch_C
{
protected:
    void eliminaDittaCorrente() override { throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Elenco non scrivibile")); }
};

TEST_F(FirmDeletion, EachRefusalLeavesFolderListAndProgramAsTheyWere)
{
    const QString noPin = QStringLiteral("Il codice PIN non è presente!\r\n\r\nNon è possibile continuare con questa procedura.");
    LockFileUsers other;
    MarcaEliminazione running;
    struct Case
    {
        const char *name;
        QList<int> answers;
        QList<std::optional<QString>> pins;
        std::function<void()> setup, undo;
        QString last;   // the last text shown
    } cases[] = {
        {"no to the first question", {Interaction::No}, {}, {}, {}, first},
        {"no to the second question", {Interaction::Yes, Interaction::No}, {}, {}, {}, second},
        {"no firm record", {Interaction::Yes, Interaction::Yes}, {},
         [] { execute(QStringLiteral("UPDATE Studio SET IDStudio = IDStudio + 100")); },
         [] { execute(QStringLiteral("UPDATE Studio SET IDStudio = IDStudio - 100")); }, noPin},
        {"a PIN of blanks", {Interaction::Yes, Interaction::Yes}, {},
         [] { execute(QStringLiteral("UPDATE Studio SET CodicePIN = '   '")); },
         [] { execute(QStringLiteral("UPDATE Studio SET CodicePIN = ?"), {KvValue(PasswordHash::hash(QStringLiteral("12345")))}); }, noPin},
        {"a wrong PIN, then the box cancelled", {Interaction::Yes, Interaction::Yes}, {QStringLiteral("54321"), std::nullopt}, {}, {},
         QStringLiteral("Codice P.I.N. errato!")},
        {"a code that is not digits", {Interaction::Yes, Interaction::Yes}, {QStringLiteral("12345")},
         [this] { folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("0/1")); },
         [this] { folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("001")); },
         QStringLiteral("Il codice dello studio \"0/1\" non è valido: lo studio non viene eliminato.")},
        {"a code of two digits", {Interaction::Yes, Interaction::Yes}, {QStringLiteral("12345")},
         [this] { folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("01")); },
         [this] { folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("001")); },
         QStringLiteral("Il codice dello studio \"01\" non è valido: lo studio non viene eliminato.")},
        {"another workstation connected", {Interaction::Yes, Interaction::Yes}, {QStringLiteral("12345")},
         [&other] { other.hold(CommonApplication::instance().databaseManager().mainConnection().filePath()); },
         [&other] { other.releaseAll(); }, QString()},
        {"a deletion of the firm already running elsewhere", {Interaction::Yes, Interaction::Yes}, {QStringLiteral("12345")},
         [&] { ASSERT_TRUE(running.prendi(folder.path() + QLatin1Char('/'), QStringLiteral("001"))); },
         [&] { running.rilascia(); },
         QStringLiteral("Lo studio 001 è già in corso di eliminazione su un'altra postazione, oppure il file ")
             + MarcaEliminazione::percorso(folder.path() + QLatin1Char('/'), QStringLiteral("001"))
             + QStringLiteral(" non può essere creato: lo studio non viene eliminato.")},
    };
    for (const Case &c : cases) {
        if (c.setup)
            c.setup();
        const auto before = contents(folder.path());
        desk = ScriptedInteraction::install();
        for (int answer : c.answers)
            desk->answer(answer);
        for (const auto &pin : c.pins)
            typePin(pin);
        pinQuestions.clear();
        EliminaRegarch_C().Elimina();
        EXPECT_EQ(contents(folder.path()), before) << c.name;
        EXPECT_FALSE(desk->ended()) << c.name;
        EXPECT_EQ(desk->pendingAnswers(), 0) << c.name;
        EXPECT_EQ(pinQuestions.size(), c.pins.size()) << c.name;
        ASSERT_FALSE(texts().isEmpty()) << c.name;
        if (c.last.isEmpty())
            EXPECT_TRUE(texts().last().startsWith(QStringLiteral("Lo studio non può essere eliminato mentre altre postazioni sono collegate")))
                << c.name << ": " << qPrintable(texts().last());
        else
            EXPECT_EQ(texts().last(), c.last) << c.name;
        // The firm's databases are still open.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM regarchPrestazioni")), QStringLiteral("0")) << c.name;
        if (c.undo)
            c.undo();
    }
    EXPECT_EQ(unexpectedPins, 0);
}

TEST_F(FirmDeletion, ACompletedDeletionRemovesFolderAndSectionAndEndsTheProgram)
{
    const QByteArray list = studioIni();
    const qsizetype start = list.indexOf("[001]");
    const qsizetype end = list.indexOf("\n[", start) + 1;
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    const QByteArray expected = list.left(start) + list.mid(end);
    const auto others = contents(folder.file(QStringLiteral("002")));

    desk->answer(Interaction::Yes);
    desk->answer(Interaction::Yes);
    typePin(QStringLiteral("12345"));
    EXPECT_THROW(EliminaRegarch_C().Elimina(), ScriptedInteraction::ProgramEnded);
    EXPECT_FALSE(QFileInfo::exists(firm()));
    EXPECT_FALSE(QFileInfo::exists(firm() + QStringLiteral(".eliminazione")));
    EXPECT_FALSE(QFileInfo::exists(firm() + QStringLiteral(".eliminazione.lck")));
    EXPECT_EQ(studioIni(), expected);
    EXPECT_EQ(contents(folder.file(QStringLiteral("002"))), others);
    EXPECT_EQ(texts(), (QStringList{first, second, QStringLiteral("L'archivio è stato eliminato!\r\nLa procedura verrà chiusa per "
                                                                   "consentire l'accesso in nuovo archivio.")}));
}

TEST_F(FirmDeletion, AnArchiveForcedElsewhereGoesAsThatFileOnly)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    manager.Close();
    QDir().mkpath(folder.file(QStringLiteral("altrove")));
    const QString forced = folder.file(QStringLiteral("altrove/Regarch001.mdb"));
    ASSERT_TRUE(QFile::rename(firm() + QStringLiteral("/Regarch001.mdb"), forced));
    QFile neighbour(folder.file(QStringLiteral("altrove/altro.txt")));
    ASSERT_TRUE(neighbour.open(QIODevice::WriteOnly));
    neighbour.write("resta");
    neighbour.close();
    ASSERT_TRUE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), firm() + QStringLiteral("/001.mdb")}));
    ASSERT_TRUE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), forced}));
    ASSERT_TRUE(manager.OpenTemp());

    desk->answer(Interaction::Yes);
    desk->answer(Interaction::Yes);
    typePin(QStringLiteral("12345"));
    EXPECT_THROW(EliminaRegarch_C().Elimina(), ScriptedInteraction::ProgramEnded);
    EXPECT_FALSE(QFileInfo::exists(firm()));
    EXPECT_FALSE(QFileInfo::exists(forced));
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("altrove/altro.txt"))));
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("L'archivio è stato eliminato!"))) << qPrintable(texts().last());
}

// A file that cannot be deleted (made immutable, which binds even the superuser): the firm
// is gone from the list, so the deletion is told done, with what was left behind.
TEST_F(FirmDeletion, WhatCannotBeDeletedIsReportedOnceTheFirmIsGone)
{
    QDir().mkpath(firm() + QStringLiteral("/allegati"));
    const QString stuck = firm() + QStringLiteral("/allegati/bloccato.txt");
    QFile file(stuck);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), stuck}) != 0)
        GTEST_SKIP() << "chattr cannot make a file immutable here";
    const QString moved = firm() + QStringLiteral(".eliminazione/allegati/bloccato.txt");
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::Yes);
    typePin(QStringLiteral("12345"));
    EXPECT_THROW(EliminaRegarch_C().Elimina(), ScriptedInteraction::ProgramEnded);
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), moved});
    EXPECT_FALSE(studioIni().contains("[001]"));
    EXPECT_TRUE(QFileInfo::exists(moved));
    const QStringList shown = texts();
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[shown.size() - 2].startsWith(QStringLiteral("Non è stato possibile eliminare del tutto la cartella"))) << qPrintable(shown[shown.size() - 2]);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("L'archivio è stato eliminato!")));
}

TEST_F(FirmDeletion, AFailureAfterTheFolderIsMovedPutsItBackWhole)
{
    const QByteArray list = studioIni();
    auto before = contents(firm());
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::Yes);
    typePin(QStringLiteral("12345"));
    EXPECT_THROW(FailingList().Elimina(), ScriptedInteraction::ProgramEnded);
    EXPECT_EQ(studioIni(), list);
    EXPECT_FALSE(QFileInfo::exists(firm() + QStringLiteral(".eliminazione")));
    auto after = contents(firm());
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!it.key().endsWith(QLatin1String(".ldb"))) {
            EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());
        }
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_EQ(texts().last(), QStringLiteral("Lo studio non è stato eliminato: la sua cartella è intatta."));
}

TEST_F(FirmDeletion, AFolderOutsideTheDatabaseFolderIsNeverDeleted)
{
    TempFolder outside;
    QDir().mkpath(outside.file(QStringLiteral("dentro")));
    EXPECT_THROW(FileSystemObject::DeleteFolder(outside.file(QStringLiteral("dentro")), folder.path()), KvError);
    EXPECT_THROW(FileSystemObject::DeleteFolder(folder.path(), folder.path()), KvError);
    EXPECT_THROW(FileSystemObject::DeleteFolder(folder.file(QStringLiteral("002/../../")), folder.path()), KvError);
    EXPECT_TRUE(QFileInfo::exists(outside.file(QStringLiteral("dentro"))));
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("002"))));
}

} // namespace
