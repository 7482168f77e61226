#include "tools/updatevarkv/Aggiornamenti.h"
#include "tools/updatevarkv/Databases.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace UpdateVarKV;

namespace {

QStringList names(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result << QFileInfo(path).fileName();
    return result;
}

TEST(Catalogue, VersionsInTextOrderWithTheirCommandFiles)
{
    TempFolder root;
    for (const char *file : {"01.10.00/DBGEN/CMD01.txt", "01.10.00/DBGEN/STR02.txt", "01.10.00/DBGEN/STR01.txt",
                             "01.10.00/DBGEN/readme.txt", "01.10.00/DBGEN/str00.sql", "01.10.00/DBGEN/Cmd.txt",
                             "01.10.00/DBRegarch/STR01.txt", "01.10.00/dictionary.mdb", "01.02.00/DBCOM/CMD01.txt",
                             "01.09.00/DBGEN/STR01.txt", "99.x.y/DBGEN/STR01.txt", "1.10.0/DBGEN/STR01.txt", "01.10.00a/DBGEN/STR01.txt"})
        writeFile(root.file(QString::fromLatin1(file)), "SELECT 1;");
    Aggiornamenti catalogue;
    ASSERT_TRUE(catalogue.Init(root.path(), QStringLiteral("01.10.00"))) << qPrintable(catalogue.LastErrorMessage);
    ASSERT_EQ(catalogue.Count(), 3);
    EXPECT_EQ(catalogue.Item(1)->Versione, QStringLiteral("01.02.00"));
    EXPECT_EQ(catalogue.Item(2)->Versione, QStringLiteral("01.09.00"));
    EXPECT_EQ(catalogue.Item(3)->Versione, QStringLiteral("01.10.00"));
    EXPECT_EQ(catalogue.UltimaVersione, QStringLiteral("01.10.00"));

    const Aggiornamento *last = catalogue.Item(QStringLiteral("01.10.00"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Percorso, root.path() + QStringLiteral("/01.10.00"));
    // STR before CMD, each in ordinal order: upper case before lower case.
    EXPECT_EQ(names(last->DBGEN), (QStringList{QStringLiteral("STR01.txt"), QStringLiteral("STR02.txt"), QStringLiteral("str00.sql"),
                                               QStringLiteral("CMD01.txt"), QStringLiteral("Cmd.txt")}));
    EXPECT_EQ(last->DBGEN.first(), last->Percorso + QStringLiteral("/DBGEN/STR01.txt"));
    EXPECT_EQ(names(last->DBRegarch), QStringList{QStringLiteral("STR01.txt")});
    EXPECT_TRUE(last->DBCOM.isEmpty());   // no DBCOM folder
    EXPECT_EQ(last->Dizionario, last->Percorso + QStringLiteral("/dictionary.mdb"));
    EXPECT_TRUE(catalogue.Item(1)->Dizionario.isEmpty());
    EXPECT_EQ(names(catalogue.Item(1)->DBCOM), QStringList{QStringLiteral("CMD01.txt")});

    // Only names of the version form are versions.
    QStringList ignored;
    EXPECT_EQ(Aggiornamenti::Versioni(root.path(), &ignored),
              (QStringList{QStringLiteral("01.02.00"), QStringLiteral("01.09.00"), QStringLiteral("01.10.00")}));
    ignored.sort();
    EXPECT_EQ(ignored, (QStringList{QStringLiteral("01.10.00a"), QStringLiteral("1.10.0"), QStringLiteral("99.x.y")}));
    Aggiornamenti all;
    ASSERT_TRUE(all.Init(root.path(), QStringLiteral("99.x.y")));
    EXPECT_EQ(all.UltimaVersione, QStringLiteral("01.10.00"));

    // Folders after the last one listed are left out.
    Aggiornamenti shorter;
    ASSERT_TRUE(shorter.Init(root.path(), QStringLiteral("01.09.00")));
    EXPECT_EQ(shorter.Count(), 2);
    EXPECT_EQ(shorter.UltimaVersione, QStringLiteral("01.09.00"));
}

TEST(Catalogue, FailsWithoutRootOrVersions)
{
    TempFolder root;
    Aggiornamenti empty;
    EXPECT_FALSE(empty.Init(root.path(), QString()));
    EXPECT_EQ(empty.LastErrorMessage, QStringLiteral("Nessuna versione è stata trovata all'interno del percorso con i dati per l'aggiornamento '")
                                          + root.path() + QStringLiteral("'. (-1)"));
    Aggiornamenti missing;
    EXPECT_FALSE(missing.Init(root.file(QStringLiteral("manca")), QString()));
    EXPECT_EQ(missing.LastErrorMessage, QStringLiteral("Il percorso contenente i dati per l'aggiornamento ('") + root.file(QStringLiteral("manca"))
                                            + QStringLiteral("') non è stato trovato. (-1)"));
}

class FirmList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AdoConnection made;
        made.Create(folder.file(QStringLiteral("001.mdb")));
        made.Execute(QStringLiteral("CREATE TABLE Versione (Versione VARCHAR(8))"));
        made.Execute(QStringLiteral("INSERT INTO Versione VALUES ('01.03.00')"));
        made.Close();
        AdoConnection empty;
        empty.Create(folder.file(QStringLiteral("Regarch001.mdb")));
        empty.Execute(QStringLiteral("CREATE TABLE regarchVersione (Versione VARCHAR(8))"));
        empty.Close();
        writeFile(folder.file(QStringLiteral("studio.ini")),
                  "[001]\r\nNome=Studio Uno\r\nPath=001.mdb\r\nPathRegarch=Regarch001.mdb\r\nArt=501\r\n"
                  "[002]\r\nNome=Studio Due\r\nPath=002/002.mdb\r\nPathRegarch=&" + folder.file(QStringLiteral("altrove/R2.mdb")).toUtf8() + "\r\n"
                  "[503]\r\nNome=Azienda\r\nArt=503\r\n"
                  "[504]\r\nNome=Altra\r\nArt= 503x\r\n");
    }
    QString db() const { return folder.path() + QDir::separator(); }
    TempFolder folder;
};

TEST_F(FirmList, TakesTheFirmsOfTheEditionWithTheirVersions)
{
    Databases firms;
    ASSERT_TRUE(firms.Init(folder.file(QStringLiteral("STUDIO.INI")), 0, db())) << qPrintable(firms.LastError);
    ASSERT_EQ(firms.Count(), 3);
    const Database &first = *firms.Item(QStringLiteral("K001"));
    EXPECT_EQ(first.Name, QStringLiteral("Studio Uno"));
    EXPECT_EQ(first.GEN_Path, db() + QStringLiteral("001.mdb"));
    EXPECT_EQ(first.GEN_Version, QStringLiteral("01.03.00"));
    EXPECT_EQ(first.Regarch_Version, QStringLiteral("[NESSUNA]"));   // no row
    const Database &second = *firms.Item(2);
    EXPECT_EQ(second.Key, QStringLiteral("K002"));   // without Art: the firm edition's
    EXPECT_EQ(second.GEN_Path, db() + QStringLiteral("002/002.mdb"));
    EXPECT_EQ(second.Regarch_Path, folder.file(QStringLiteral("altrove/R2.mdb")));
    EXPECT_EQ(second.GEN_Version, QStringLiteral("[NESSUNA]"));   // no file
    EXPECT_EQ(firms.Item(3)->Name, QStringLiteral("Altra"));
    EXPECT_FALSE(QFileInfo::exists(second.GEN_Path));   // reading a version makes no file

    Databases company;
    ASSERT_TRUE(company.Init(folder.file(QStringLiteral("studio.ini")), 1, db()));
    ASSERT_EQ(company.Count(), 1);
    EXPECT_EQ(company.Item(1)->Name, QStringLiteral("Azienda"));
    EXPECT_EQ(company.Item(1)->GEN_Path, db());   // no Path: the bare folder
}

TEST_F(FirmList, ASectionTwiceFailsTheWholeList)
{
    writeFile(folder.file(QStringLiteral("studio.ini")), "[001]\r\nNome=Uno\r\n[001]\r\nNome=Ancora\r\n");
    Databases firms;
    EXPECT_FALSE(firms.Init(folder.file(QStringLiteral("studio.ini")), 0, db()));
    EXPECT_TRUE(firms.LastError.endsWith(QStringLiteral("(457)"))) << qPrintable(firms.LastError);
    EXPECT_EQ(firms.Count(), 0);
}

} // namespace
