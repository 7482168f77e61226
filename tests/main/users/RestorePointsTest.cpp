#include "tests/main/startup/EnterAsTheProgram.h"
#include "main/users/PuntiDiRipristinoGrid_F.h"
#include "main/users/PuntiDiRipristino_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/components/RestorePointManager.h"
#include "platform/controls/DataGrid.h"
#include "platform/os/LockFileUsers.h"
#include "tests/main/users/UsersFixtures.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkstationProcess.h"

#include <QFileInfo>
#include <QSysInfo>

namespace {

class RestorePoints : public CreatedFirm
{
protected:
    void SetUp() override
    {
        CreatedFirm::SetUp();
        previousTrash = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", trash.path().toLocal8Bit());
        desk_.host.classes[QStringLiteral("PUNTIDIRIPRISTINO_C")] = [] { return new PuntiDiRipristino_C; };
        desk_.host.grids[QStringLiteral("PUNTIDIRIPRISTINO_C")] = [] { return new PuntiDiRipristinoGrid_F; };
    }
    void TearDown() override
    {
        previousTrash.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", previousTrash);
        CreatedFirm::TearDown();
    }

    void point(const QDateTime &when, const QString &description, int kind = RestorePoint::Manual)
    {
        RestorePointManager manager;
        ASSERT_TRUE(manager.Init(folder.path()));
        ASSERT_TRUE(manager.Create({when, QStringLiteral("v ; v"), description, kind, QStringLiteral("001")})) << manager.lastError().toStdString();
    }
    PuntiDiRipristinoGrid_F *openList()
    {
        desk_.navigator.openGrid(QStringLiteral("puntidiripristino_c"));
        for (QWidget *form : desk_.navigator.forms())
            if (auto *list = qobject_cast<PuntiDiRipristinoGrid_F *>(form))
                return list;
        ADD_FAILURE() << errors().join(QLatin1Char('\n')).toStdString();
        return nullptr;
    }
    // The list as the grid's statement gives it: description and kind.
    QStringList listed()
    {
        PuntiDiRipristino_C list;
        QStringList rows;
        for (auto read = BoundStatement::open(manager().tempConnection(), list.sqlCommand(), {}); !read->eof(); read->MoveNext())
            rows << read->value(QStringLiteral("descrizione")).toString() + QLatin1Char('/') + read->value(QStringLiteral("tipo")).toString();
        return rows;
    }
    QStringList archives() const
    {
        return QDir(folder.file(QStringLiteral("Ripristino/001"))).entryList({QStringLiteral("*.zip")}, QDir::Files);
    }
    int clients()
    {
        auto rows = BoundStatement::open(manager().mainConnection(), QStringLiteral("SELECT count(*) AS n FROM Soggetto"), {});
        return rows->value(QStringLiteral("n")).toInt();
    }
    void addClient()
    {
        BoundStatement::execute(manager().mainConnection(), QStringLiteral("INSERT INTO Soggetto (Cognome) VALUES (?)"), {QStringLiteral("Rossi")});
    }

    NavigatorDesk desk_;
    TempFolder trash;
    QByteArray previousTrash;
};

TEST_F(RestorePoints, AreListedByDateAndTimeWithTheirKind)
{
    point(QDateTime(QDate(2026, 1, 10), QTime(9, 0)), QStringLiteral("gennaio"), 2);
    point(QDateTime(QDate(2025, 12, 1), QTime(18, 30)), QStringLiteral("dicembre dell'anno prima"), RestorePoint::Automatic);
    point(QDateTime(QDate(2026, 1, 10), QTime(10, 0)), QStringLiteral("gennaio, più tardi"));
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("dicembre dell'anno prima/Automatico"), QStringLiteral("gennaio/Manuale"),
                                     QStringLiteral("gennaio, più tardi/Manuale")}));
    PuntiDiRipristino_C list;
    auto read = BoundStatement::open(manager().tempConnection(), list.sqlCommand(), {});
    EXPECT_EQ(read->value(QStringLiteral("dataora")).toString(), QStringLiteral("01/12/2025 18:30:00")) << "dates as the operator reads them";
}

TEST_F(RestorePoints, ANewPointIsMadeWithTheTrimmedDescriptionAndNoneWithoutOne)
{
    PuntiDiRipristinoGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    desk->answer(QString());
    list->Nuovo_B_Click();
    EXPECT_TRUE(archives().isEmpty());
    desk->answer(QStringLiteral("  prima dell'aggiornamento "));
    list->Nuovo_B_Click();
    EXPECT_EQ(archives().size(), 1);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("prima dell'aggiornamento/Manuale")});
    EXPECT_EQ(desk->messages().last(), QStringLiteral("E' stato creato il punto di ripristino dei dati presenti attualmente negli archivi."));
}

TEST_F(RestorePoints, ARestoreIsRefusedWhileAnotherWorkstationIsConnected)
{
    point(QDateTime::currentDateTime(), QStringLiteral("vuoto"));
    addClient();
    PuntiDiRipristinoGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    LockFileUsers otherWorkstation;
    ASSERT_TRUE(otherWorkstation.hold(mainFile()));
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::No);
    list->Ripristina_B_Click();
    EXPECT_FALSE(desk->ended());
    EXPECT_TRUE(desk->messages().last().startsWith(
        QStringLiteral("Il punto di ripristino non può essere recuperato mentre altre postazioni sono collegate agli archivi")));
    EXPECT_EQ(clients(), 1) << "the firm stays open and unchanged";
}

// A workstation that is in, on any firm of the folder, keeps the restore from beginning; one
// that starts while the restore runs (up to the program's end) is told which, and either
// leaves or waits and enters after it.
TEST_F(RestorePoints, NoWorkstationIsInWhileARestoreRuns)
{
    WorkstationProcess::runIfAsked(enterAsTheProgram);
    point(QDateTime::currentDateTime(), QStringLiteral("vuoto"));
    addClient();
    PuntiDiRipristinoGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    {
        WorkstationProcess other(folder.path(), QStringLiteral("Bianchi"));
        ASSERT_TRUE(other.waitForLine(QStringLiteral("joined")));
        desk->answer(Interaction::Yes);
        desk->answer(Interaction::No);
        list->Ripristina_B_Click();
        EXPECT_FALSE(desk->ended());
        EXPECT_EQ(desk->messages().last(),
                  QStringLiteral("Il punto di ripristino non può essere recuperato mentre altre postazioni sono collegate agli archivi:\r\n")
                      + QSysInfo::machineHostName() + QStringLiteral(" - Bianchi"));
        EXPECT_EQ(clients(), 1) << "the firm stays open and unchanged";
    }

    std::unique_ptr<WorkstationProcess> leaving, waiting;
    desk->onShown = [&](const ScriptedInteraction::Shown &shown) {
        if (!shown.text.startsWith(QStringLiteral("Il punto di ripristino selezionato è stato recuperato.")))
            return;
        leaving = std::make_unique<WorkstationProcess>(folder.path(), QStringLiteral("Verdi"), true);
        waiting = std::make_unique<WorkstationProcess>(folder.path(), QStringLiteral("Neri"));
        EXPECT_TRUE(leaving->waitForLine(QStringLiteral("stopped")));
        EXPECT_TRUE(waiting->waitForLine(QStringLiteral("told: ")));
        EXPECT_TRUE(waiting->line(QStringLiteral("joined")).isEmpty());
    };
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::No);
    EXPECT_THROW(list->Ripristina_B_Click(), ScriptedInteraction::ProgramEnded);
    ASSERT_TRUE(leaving && waiting);
    EXPECT_EQ(leaving->line(QStringLiteral("told: ")),
              QStringLiteral("told: È in corso il ripristino di un punto di ripristino dello studio 001 sulla postazione ")
                  + QSysInfo::machineHostName()
                  + QStringLiteral(": Kestrova potrà accedere agli archivi quando sarà terminato. Attendere, oppure premere "
                                   "Annulla per chiudere il programma."));
    EXPECT_TRUE(waiting->waitForLine(QStringLiteral("joined"))) << "in once the restoring program has ended";
    open();
    EXPECT_EQ(clients(), 0);
}

TEST_F(RestorePoints, ARestoreReplacesTheDatabasesKeepsASafetyCopyAndEndsTheProgram)
{
    point(QDateTime::currentDateTime(), QStringLiteral("vuoto"));
    addClient();
    PuntiDiRipristinoGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::No);
    EXPECT_THROW(list->Ripristina_B_Click(), ScriptedInteraction::ProgramEnded);
    EXPECT_TRUE(desk->ended());
    EXPECT_TRUE(desk->messages().last().startsWith(QStringLiteral("Il punto di ripristino selezionato è stato recuperato.")));
    EXPECT_TRUE(QFileInfo::exists(mainFile() + QStringLiteral(".prima-del-ripristino")));
    EXPECT_TRUE(QFileInfo::exists(regarchFile() + QStringLiteral(".prima-del-ripristino")));
    open();
    EXPECT_EQ(clients(), 0);
}

TEST_F(RestorePoints, AnsweringNoToTheConfirmationRestoresNothing)
{
    point(QDateTime::currentDateTime(), QStringLiteral("vuoto"));
    addClient();
    PuntiDiRipristinoGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    desk->answer(Interaction::No);
    list->Ripristina_B_Click();
    EXPECT_FALSE(desk->ended());
    EXPECT_EQ(desk->pendingAnswers(), 0);
    EXPECT_EQ(clients(), 1);
}

TEST_F(RestorePoints, ASelectedPointIsDeletedWithoutAQuestion)
{
    point(QDateTime(QDate(2026, 1, 1), QTime(8, 0)), QStringLiteral("primo"));
    point(QDateTime(QDate(2026, 1, 2), QTime(8, 0)), QStringLiteral("secondo"));
    PuntiDiRipristinoGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    static_cast<DataGrid *>(list->controlGrid())->setBookmark(2);
    list->Elimina_B_Click();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("primo/Manuale")});
    EXPECT_EQ(archives().size(), 1);
    EXPECT_TRUE(desk->messages().last().startsWith(QStringLiteral("Il punto di ripristino è stato spostato nel cestino.")));
}

TEST_F(RestorePoints, AFailedFillIsReportedAndLeavesNoTransactionOpen)
{
    point(QDateTime::currentDateTime(), QStringLiteral("uno"));
    // A view in the table's place: the list cannot be written.
    const QString table = manager().TableName(QStringLiteral("pdr"));
    manager().tempConnection().Execute(QStringLiteral("DROP TABLE %1").arg(table));
    manager().tempConnection().Execute(QStringLiteral("CREATE VIEW %1 AS SELECT 'a' AS zipfile").arg(table));
    PuntiDiRipristino_C list;
    list.InitMember();
    EXPECT_FALSE(errors().isEmpty());
    EXPECT_EQ(list.fieldsClass(), nullptr);
    EXPECT_FALSE(manager().tempTransactions().inTransaction());
}

} // namespace
