/*
 * Makes restore points of a firm's two databases in a temporary folder, then checks how they are
 * named, listed, restored and deleted. Each database is a single table whose number of rows shows
 * which file, and which moment, a restore brought back. The fixture builds firm 001 and calls
 * Init() before each test, since the manager refuses to create a point without it. Refusals come
 * back as false or as an empty list, and lastError() is read for the reason.
 */
#include "platform/components/RestorePointManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A database folder with firm 001 at its usual place.
class RestorePoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Later comparisons are made on whole path texts, so links in the temporary path are
        // resolved first. The closing slash lets names be appended directly.
        root = QDir(folder.path()).canonicalPath() + QLatin1Char('/');
        makeDatabase(root + QStringLiteral("001/001.mdb"), 3);
        makeDatabase(root + QStringLiteral("001/Regarch001.mdb"), 1);
        ASSERT_TRUE(manager.Init(root));
    }
    static void makeDatabase(const QString &file, int rows)
    {
        QDir().mkpath(QFileInfo(file).path());
        AdoConnection connection;
        connection.Create(file);
        connection.Execute(QStringLiteral("CREATE TABLE Dati (n INTEGER)"));
        for (int i = 1; i <= rows; ++i)
            connection.Execute(QStringLiteral("INSERT INTO Dati VALUES (%1)").arg(i));
    }
    static int rows(const QString &file)
    {
        AdoConnection connection;
        connection.Open(ConnectionText::forFile(file));
        return connection.Execute(QStringLiteral("SELECT count(*) AS n FROM Dati"))->value(QStringLiteral("n")).toInt();
    }
    static void run(const QString &file, const QString &sql)
    {
        AdoConnection connection;
        connection.Open(ConnectionText::forFile(file));
        connection.Execute(sql);
    }
    static RestorePoint point(const QString &code, const QDateTime &when, const QString &description = QStringLiteral("Prova"))
    {
        RestorePoint point;
        point.DateTime = when;
        point.Version = QStringLiteral("01.00.00 ; 01.00.00");
        point.Description = description;
        point.Kind = RestorePoint::Manual;
        point.FirmCode = code;
        return point;
    }

    TempFolder folder;
    QString root;
    RestorePointManager manager;
    // Becomes the file name 20240305-090807, which the tests below spell out.
    const QDateTime when{QDate(2024, 3, 5), QTime(9, 8, 7)};
};

TEST_F(RestorePoints, APointKeepsItsPropertiesAndIsListedByItsFileName)
{
    // The description holds a line break followed by Kind=1, which must come back as plain text
    // and not replace the point's real Kind.
    RestorePoint first = point(QStringLiteral("001"), when, QStringLiteral("Prima dell'anno\r\nKind=1"));
    first.Kind = RestorePoint::Automatic;
    ASSERT_TRUE(manager.Create(first)) << manager.lastError().toStdString();
    // Forty days before 5 March 2024 is 25 January, as February has 29 days that year.
    ASSERT_TRUE(manager.CreatePoint(point(QStringLiteral("001"), when.addDays(-40))));
    ASSERT_TRUE(manager.Create(point(QStringLiteral("001"), when, QStringLiteral("Stesso secondo"))));

    const QMap<QString, RestorePoint> points = manager.ListPoints(QStringLiteral("001"));
    // The map sorts by file name. The second point of the same second gets -2, and comes before
    // the plain name because a hyphen sorts before a dot.
    EXPECT_EQ(points.keys(), QStringList({QStringLiteral("20240125-090807.zip"), QStringLiteral("20240305-090807-2.zip"),
                                          QStringLiteral("20240305-090807.zip")}));
    const RestorePoint &read = points.value(QStringLiteral("20240305-090807.zip"));
    EXPECT_EQ(read.DateTime, when);
    EXPECT_EQ(read.Version, first.Version);
    EXPECT_EQ(read.Description, first.Description);
    EXPECT_EQ(read.Kind, RestorePoint::Automatic);
    EXPECT_EQ(read.FirmCode, QStringLiteral("001"));
    EXPECT_TRUE(QFileInfo::exists(manager.pointsFolder(QStringLiteral("001")) + QStringLiteral("/20240305-090807.zip")));

    EXPECT_TRUE(manager.List(QStringLiteral("002")).isEmpty());
    // A firm code that climbs with .. gives an empty list and sets an error, although firm 001 has
    // points.
    EXPECT_TRUE(manager.List(QStringLiteral("../001")).isEmpty());
    EXPECT_FALSE(manager.lastError().isEmpty());
}

TEST_F(RestorePoints, TheCopyIsConsistentWhileAnotherConnectionWrites)
{
    const QString main = root + QStringLiteral("001/001.mdb");
    AdoConnection writer;
    writer.Open(ConnectionText::forFile(main));
    writer.BeginTrans();
    // Left uncommitted while the point is made: the file ends with 3 + 1 = 4 rows, the point with
    // 3.
    writer.Execute(QStringLiteral("INSERT INTO Dati VALUES (99)"));
    ASSERT_TRUE(manager.Create(point(QStringLiteral("001"), when))) << manager.lastError().toStdString();
    writer.CommitTrans();
    writer.Close();
    EXPECT_EQ(rows(main), 4);

    ASSERT_TRUE(manager.Restore(manager.pointsFolder(QStringLiteral("001")) + QStringLiteral("/20240305-090807.zip")))
        << manager.lastError().toStdString();
    EXPECT_EQ(rows(main), 3) << "the point holds what was committed when it was made";
    EXPECT_EQ(rows(root + QStringLiteral("001/Regarch001.mdb")), 1);
}

TEST_F(RestorePoints, TheFirmListsPathsArePointedAndRestored)
{
    TempFolder elsewhere;
    const QString forced = elsewhere.file(QStringLiteral("studio2.mdb"));
    makeDatabase(forced, 2);
    makeDatabase(root + QStringLiteral("002/archivio2.mdb"), 5);
    QFile list(root + QStringLiteral("studio.ini"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The & marks a path taken as it stands, here outside the root; without it the path is
    // relative to the root, and its backslash is read as a slash.
    list.write(("[002]\r\nNome=Altro\r\nPath=&" + forced + "\r\nPathRegarch=002\\archivio2.mdb\r\n").toUtf8());
    list.close();

    const RestorePointManager::FirmFiles files = manager.firmFiles(QStringLiteral("002"));
    EXPECT_EQ(files.main, forced);
    EXPECT_EQ(files.regarch, root + QStringLiteral("002/archivio2.mdb"));
    EXPECT_EQ(manager.firmFiles(QStringLiteral("001")).regarch, root + QStringLiteral("001/Regarch001.mdb"));

    ASSERT_TRUE(manager.Create(point(QStringLiteral("002"), when))) << manager.lastError().toStdString();
    // The files are changed in opposite directions, 2 rows to 0 and 5 to 6, so a restore that
    // skipped either one would show.
    run(forced, QStringLiteral("DELETE FROM Dati"));
    run(files.regarch, QStringLiteral("INSERT INTO Dati VALUES (6)"));
    ASSERT_TRUE(manager.Restore(manager.pointsFolder(QStringLiteral("002")) + QStringLiteral("/20240305-090807.zip")));
    EXPECT_EQ(rows(forced), 2);
    EXPECT_EQ(rows(files.regarch), 5);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("002/002.mdb"))) << "nothing is written at the usual place";
}

TEST_F(RestorePoints, AFailureLeavesNoHalfPointAndSaysWhy)
{
    // With the second database gone the whole point must fail, and no archive with the main one
    // alone may remain.
    QFile::remove(root + QStringLiteral("001/Regarch001.mdb"));
    EXPECT_FALSE(manager.Create(point(QStringLiteral("001"), when)));
    EXPECT_TRUE(manager.lastError().contains(QStringLiteral("Regarch001.mdb")));
    EXPECT_TRUE(QDir(manager.pointsFolder(QStringLiteral("001"))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(manager.Create(point(QStringLiteral(".."), when)));

    RestorePointManager unset;
    EXPECT_FALSE(unset.Create(point(QStringLiteral("001"), when)));
    EXPECT_FALSE(unset.Init(root + QStringLiteral("manca")));
}

TEST_F(RestorePoints, OnlyThisFoldersPointsAreRestoredOrThrownAway)
{
    ASSERT_TRUE(manager.Create(point(QStringLiteral("001"), when)));
    const QString archive = manager.pointsFolder(QStringLiteral("001")) + QStringLiteral("/20240305-090807.zip");
    TempFolder outside;
    // A true copy with the same name in a folder also called 001: only its place differs, and that
    // is enough for refusal.
    const QString stranger = outside.file(QStringLiteral("001/20240305-090807.zip"));
    QDir().mkpath(QFileInfo(stranger).path());
    ASSERT_TRUE(QFile::copy(archive, stranger));
    EXPECT_FALSE(manager.Restore(stranger));
    EXPECT_FALSE(manager.Delete(stranger, true));
    EXPECT_TRUE(QFileInfo::exists(stranger));
    EXPECT_FALSE(manager.Restore(archive + QStringLiteral(".manca")));

    TempFolder trash;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // On Linux the user's trash lies under this folder, so the test's archive stays out of the
    // real one.
    qputenv("XDG_DATA_HOME", trash.path().toLocal8Bit());
    const bool deleted = manager.Delete(archive, true);
    // Put back before the assertion, which could leave the test early. A variable that was not set
    // is removed again, not set to empty.
    previous.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", previous);
    ASSERT_TRUE(deleted) << manager.lastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_TRUE(manager.List(QStringLiteral("001")).isEmpty());
}

} // namespace
