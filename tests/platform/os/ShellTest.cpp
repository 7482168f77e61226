#include "platform/os/Shell.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray waitForFile(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.endsWith('\n'))
                return content;
        }
        QThread::msleep(20);
    }
    return QByteArray();
}

// A desktop of the test's own: one viewer associated with PDF files, an opener that
// writes down what it was asked to open.
class Desktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = folder.file(QStringLiteral("bin/visore"));
        writeFile(viewer, "#!/bin/sh\n", true);
        writeFile(folder.file(QStringLiteral("data/applications/visore.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Visore\nExec=\"" + viewer.toUtf8() + "\" %f\n");
        writeFile(folder.file(QStringLiteral("data/applications/rotto.desktop")),
                  "[Desktop Entry]\nType=Application\nExec=programma-non-installato %f\n");
        writeFile(folder.file(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\napplication/pdf=rotto.desktop;visore.desktop;\n");
        Shell::setAssociationFolders({folder.file(QStringLiteral("config"))}, {folder.file(QStringLiteral("data"))});
        opened = folder.file(QStringLiteral("aperti.txt"));
        writeFile(folder.file(QStringLiteral("bin/apri")), "#!/bin/sh\necho \"$@\" >> \"" + opened.toUtf8() + "\"\n", true);
        Shell::setOpener(folder.file(QStringLiteral("bin/apri")));
        writeFile(folder.file(QStringLiteral("doc/Guida.pdf")), "%PDF-1.4\n");
        writeFile(folder.file(QStringLiteral("doc/dati.kvx")), QByteArray("\x00\x01\x02", 3));
    }
    void TearDown() override
    {
        Shell::setAssociationFolders({}, {});
        Shell::setOpener(QStringLiteral("xdg-open"));
    }

    TempFolder folder;
    QString viewer, opened;
};

TEST_F(Desktop, FindsTheProgramOfADocument)
{
    QString program;
    EXPECT_EQ(Shell::findExecutable(folder.file(QStringLiteral("doc/guida.PDF")), program), Shell::Success);
    EXPECT_EQ(program, viewer) << "an entry whose program is missing is passed over";

    struct Case { const char *path; int result; } cases[] = {
        {"doc/dati.kvx", Shell::NoAssociation},
        {"doc/manca.pdf", Shell::FileNotFound},
        {"manca/manca.pdf", Shell::PathNotFound},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shell::findExecutable(folder.file(QString::fromLatin1(c.path)), program), c.result) << c.path;
}

TEST_F(Desktop, OpensDocumentsThroughTheOpenerAndStartsPrograms)
{
    EXPECT_EQ(Shell::execute(QStringLiteral("OPEN"), folder.file(QStringLiteral("doc/Guida.pdf")), {}), Shell::Success);
    EXPECT_EQ(waitForFile(opened), folder.file(QStringLiteral("doc/Guida.pdf")).toUtf8() + '\n');

    EXPECT_EQ(Shell::execute(QStringLiteral("open"), folder.file(QStringLiteral("doc/dati.kvx")), {}), Shell::NoAssociation);
    EXPECT_EQ(Shell::execute(QStringLiteral("print"), folder.file(QStringLiteral("doc/Guida.pdf")), {}), Shell::NoAssociation);
    EXPECT_EQ(Shell::execute(QStringLiteral("OPEN"), folder.file(QStringLiteral("doc/manca.pdf")), {}), Shell::FileNotFound);

    // A program gets its arguments as they are, one each.
    const QString out = folder.file(QStringLiteral("argomenti.txt"));
    writeFile(folder.file(QStringLiteral("bin/Stampa.sh")), "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + out.toUtf8() + ".tmp\"; echo >> \"" + out.toUtf8() + ".tmp\"; mv \"" + out.toUtf8() + ".tmp\" \"" + out.toUtf8() + "\"\n", true);
    EXPECT_EQ(Shell::execute(QString(), folder.file(QStringLiteral("bin/stampa.cmd")), {QStringLiteral("a b"), QStringLiteral("$(rm x)")}),
              Shell::Success);
    EXPECT_EQ(waitForFile(out), QByteArray("a b|$(rm x)|\n"));
}

} // namespace
