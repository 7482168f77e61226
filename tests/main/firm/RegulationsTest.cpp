#include "main/firm/Normativa_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/errors/ErrorNumbers.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class Regulations : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        path = documents.path();
        if (!path.endsWith(QDir::separator()))
            path += QDir::separator();
        folder.settings().Add(QStringLiteral("PathNormativa"));
        folder.set(QStringLiteral("PathNormativa"), path);
    }
    void add(const QString &name)
    {
        QFile file(path + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Title and file of every row, as the grid reads them.
    static QStringList rows(const Normativa_C &library)
    {
        QStringList list;
        auto rs = CommonApplication::instance().databaseManager().tempConnection().OpenRecordset(library.sqlCommand());
        for (; !rs->eof(); rs->MoveNext())
            list << rs->value(QStringLiteral("normativa")).toString() + QLatin1Char('|') +
                        rs->value(QStringLiteral("filenormativa")).toString();
        rs->Close();
        return list;
    }

    TempFolder documents;
    QString path;
};

TEST_F(Regulations, TheFolderIsListedAfreshEachTime)
{
    add(QStringLiteral("Decreto 231.pdf"));
    add(QStringLiteral("Nota.PDF"));
    add(QStringLiteral("pdfguida.txt"));
    add(QStringLiteral("L'art. 5.pdf"));
    QDir().mkpath(path + QStringLiteral("sotto"));
    Normativa_C library;
    const QStringList expected{QStringLiteral("Decreto 231.|Decreto 231.pdf"), QStringLiteral("L'art. 5.|L'art. 5.pdf"),
                               QStringLiteral("Nota.PDF|Nota.PDF"), QStringLiteral("guida.txt|pdfguida.txt")};
    for (int round = 0; round < 2; ++round) {
        library.InitMember();
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows(library), expected);
    }
    ASSERT_NE(library.fieldsClass(), nullptr);
    EXPECT_EQ(library.fieldsClass()->item(2).name(), QStringLiteral("fileNormativa"));
    EXPECT_EQ(library.fieldsClass()->item(2).width(), -1);
    EXPECT_EQ(library.buttonsVisible(), QStringLiteral("NNNSN"));
    EXPECT_FALSE(library.DeleteCommand());
    EXPECT_FALSE(CommonApplication::instance().databaseManager().tempTransactions().inTransaction());
}

TEST_F(Regulations, AMissingFolderOrFileIsReported)
{
    add(QStringLiteral("Decreto.pdf"));
    Normativa_C library;
    library.InitMember();
    ASSERT_NE(library.fieldsClass(), nullptr);
    library.fieldsClass()->item(QStringLiteral("filenormativa")).setValue(QStringLiteral("Rimosso.pdf"));
    library.PrinterCommand();
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().entries().first().number, ErrorNumbers::FileNotFound);

    const QString missing = path + QStringLiteral("manca") + QDir::separator();
    folder.set(QStringLiteral("PathNormativa"), missing);
    Normativa_C other;
    ErrorReporter::instance().Clear();
    other.InitMember();
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Cartella Normativa '") + missing + QStringLiteral("' Inesistente  !")});
    EXPECT_EQ(other.fieldsClass(), nullptr);
    EXPECT_TRUE(rows(other).isEmpty());
}

TEST_F(Regulations, ADocumentIsOpenedNeverRun)
{
    TestDesktop desktop;
    desktop.associate(QStringLiteral("visore"));
    // A script named like a regulation, with the execute bit a network or FAT mount gives.
    const QString marker = desktop.path() + QStringLiteral("/eseguito");
    writeFile(path + QStringLiteral("Decreto.pdf"), "#!/bin/sh\ntouch \"" + marker.toUtf8() + "\"\n", true);
    Normativa_C library;
    library.InitMember();
    ASSERT_NE(library.fieldsClass(), nullptr);
    library.fieldsClass()->item(QStringLiteral("filenormativa")).setValue(QStringLiteral("Decreto.pdf"));
    library.PrinterCommand();
    EXPECT_EQ(desktop.calls(), path.toUtf8() + "Decreto.pdf|\n") << "handed to the desktop's opener";
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Regulations, AFailedFillLeavesNoTransactionOpen)
{
    add(QStringLiteral("Decreto.pdf"));
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    Normativa_C library;
    library.InitMember();
    // A view in the table's place: the table cannot be made again and every insert fails.
    const QString table = manager.TableName(QStringLiteral("normativa"));
    manager.tempConnection().Execute(QStringLiteral("DROP TABLE %1").arg(table));
    manager.tempConnection().Execute(QStringLiteral("CREATE VIEW %1 AS SELECT 'a' AS normativa, 'b' AS filenormativa").arg(table));
    Normativa_C other;
    other.InitMember();
    EXPECT_FALSE(errors().isEmpty());
    EXPECT_EQ(other.fieldsClass(), nullptr);
    EXPECT_FALSE(manager.tempTransactions().inTransaction());
}

} // namespace
