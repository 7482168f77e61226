#include "platform/os/ProcessFiles.h"
#include "platform/os/SavedFile.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A new document is written with the permissions of any new file; a name that is taken is
// refused, its file left as it was and nothing else left beside it.
TEST(SavedFile, ANewDocumentNeverReplacesAFileOfItsName)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Lettera.rtf"));
    bool taken = true;
    ASSERT_TRUE(SavedFile::writeNew(path, "prima", taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(readFile(path), "prima");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);

    QString error;
    EXPECT_FALSE(SavedFile::writeNew(path, "seconda", taken, &error));
    EXPECT_TRUE(taken);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(readFile(path), "prima");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("Lettera.rtf")});

    // A folder that is not there: a failure with its reason, not a name taken.
    EXPECT_FALSE(SavedFile::writeNew(folder.file(QStringLiteral("manca/Lettera.rtf")), "x", taken, &error));
    EXPECT_FALSE(taken);
    EXPECT_FALSE(error.isEmpty());
}

// Whole writes of the firm list killed at random moments: the list is whole, old or new, and
// what a killed write left beside it goes at the next start, while the temporary of a write
// of this run that goes on stays.
TEST(SavedFile, TheTemporaryAKillLeftGoesAtTheNextStartALiveOneStays)
{
    TempFolder folder;
    const QByteArray old(1 << 20, 'o'), nuovo(1 << 20, 'n');
    const QString list = folder.file(QStringLiteral("studio.ini"));
    writeFile(list, old);
    const QString live = ProcessFiles::prefix(SavedFile::TemporaryKind) + QStringLiteral("a1b2c3");
    const int killed = killedRuns(
        20, 60, folder.path(),
        [&](const QString &root) {
            for (int n = 0;; ++n)
                SavedFile::write(root + QStringLiteral("/studio.ini"), n % 2 ? old : nuovo);
        },
        [&](int round) {
            const QByteArray now = readFile(list);
            EXPECT_TRUE(now == old || now == nuovo) << "round " << round << ": " << now.size() << " bytes";
            writeFile(folder.file(live), "x");
            SavedFile::removeAbandoned(folder.path());
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{live, QStringLiteral("studio.ini")}))
                << "round " << round;
            QFile::remove(folder.file(live));
        });
    EXPECT_GE(killed, 10);
}

} // namespace
