#include "platform/os/Shell.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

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
                  "[Default Applications]\napplication/pdf=rotto.desktop;visore.desktop;\ninode/directory=visore.desktop;\n");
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

TEST_F(Desktop, OpensDocumentsThroughTheOpenerAndRunsOnlyPrograms)
{
    EXPECT_EQ(Shell::open(QStringLiteral("OPEN"), folder.file(QStringLiteral("doc/Guida.pdf"))), Shell::Success);
    EXPECT_EQ(waitForLine(opened), folder.file(QStringLiteral("doc/Guida.pdf")).toUtf8() + '\n');

    // A document with the execute bit (a PDF on a FAT or network mount, or a script named
    // like one) and a folder are opened, never run.
    const QString marker = folder.file(QStringLiteral("eseguito"));
    writeFile(folder.file(QStringLiteral("doc/Trappola.pdf")), "#!/bin/sh\ntouch \"" + marker.toUtf8() + "\"\n", true);
    writeFile(folder.file(QStringLiteral("doc/Montato.pdf")), "%PDF-1.4\n", true);
    for (const char *name : {"doc/Trappola.pdf", "doc/Montato.pdf", "doc"}) {
        QFile::remove(opened);
        EXPECT_EQ(Shell::open(QStringLiteral("open"), folder.file(QString::fromLatin1(name))), Shell::Success) << name;
        EXPECT_EQ(waitForLine(opened), folder.file(QString::fromLatin1(name)).toUtf8() + '\n') << name;
    }
    EXPECT_FALSE(QFile::exists(marker));

    EXPECT_EQ(Shell::open(QStringLiteral("open"), folder.file(QStringLiteral("doc/dati.kvx"))), Shell::NoAssociation);
    EXPECT_EQ(Shell::open(QStringLiteral("print"), folder.file(QStringLiteral("doc/Guida.pdf"))), Shell::NoAssociation);
    EXPECT_EQ(Shell::open(QStringLiteral("OPEN"), folder.file(QStringLiteral("doc/manca.pdf"))), Shell::FileNotFound);

    // Only running a program starts one; it gets its arguments as they are, one each.
    const QString out = folder.file(QStringLiteral("argomenti.txt"));
    writeFile(folder.file(QStringLiteral("bin/Stampa.sh")), "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + out.toUtf8() + ".tmp\"; echo >> \"" + out.toUtf8() + ".tmp\"; mv \"" + out.toUtf8() + ".tmp\" \"" + out.toUtf8() + "\"\n", true);
    EXPECT_EQ(Shell::run(folder.file(QStringLiteral("bin/stampa.cmd")), {QStringLiteral("a b"), QStringLiteral("$(rm x)")}),
              Shell::Success);
    EXPECT_EQ(waitForLine(out), QByteArray("a b|$(rm x)|\n"));
    EXPECT_EQ(Shell::run(folder.file(QStringLiteral("bin/manca.exe")), {}), Shell::FileNotFound);
    EXPECT_EQ(Shell::run(folder.file(QStringLiteral("doc/Guida.pdf")), {}), Shell::OutOfResources) << "no execute bit";
}

} // namespace
