#include "platform/os/SavedFile.h"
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

} // namespace
