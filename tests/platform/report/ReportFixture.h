#pragma once

#include "platform/report/ReportControl.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

// A database of clients and their beneficial owners, and the test layouts.
class ReportFixture : public ::testing::Test
{
protected:
    static constexpr int kClients = 300;

    void SetUp() override
    {
        AdoConnection db;
        db.Create(databaseFile());
        db.Execute(QStringLiteral("CREATE TABLE Clienti (idSoggetto INTEGER PRIMARY KEY, Nome TEXT COLLATE NOCASE, "
                                  "Provincia TEXT COLLATE NOCASE, Importo REAL, Data TEXT, Nota TEXT)"));
        db.Execute(QStringLiteral(
            "INSERT INTO Clienti (idSoggetto, Nome, Provincia, Importo, Data) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < %1) SELECT i, 'Cliente ' || printf('%03d', i), CASE i % 4 WHEN 0 THEN 'TO' "
            "WHEN 1 THEN 'MI' WHEN 2 THEN 'RM' ELSE 'NA' END, i * 10.25, '2024' || printf('%02d', 1 + i % 12) || '15' "
            "FROM n").arg(kClients));
        db.Execute(QStringLiteral("UPDATE Clienti SET Nota = CASE idSoggetto WHEN 1 THEN 'breve' WHEN 3 THEN '' WHEN 4 "
                                  "THEN 'una nota lunga che va a capo più volte nella sua colonna stretta' WHEN 5 THEN "
                                  "'breve' END"));
        db.Execute(QStringLiteral("CREATE TABLE Titolari (idSoggetto INTEGER, Nome TEXT)"));
        db.Execute(QStringLiteral("INSERT INTO Titolari VALUES (1, 'Bruno Verdi'), (3, 'Carla Neri'), (1, 'Anna Bianchi')"));
        db.Close();
    }

    QString databaseFile() const { return folder.file(QStringLiteral("prove.mdb")); }
    static QString layouts() { return QDir(QStringLiteral(KV_TEST_LAYOUTS)).filePath(QStringLiteral("prove.xml")); }

    void load(ReportControl &report, const QString &name)
    {
        report.Load(layouts(), name);
        report.dataSource().setConnectionString(ConnectionText::forFile(databaseFile()));
    }

    // The report written to PDF, then read back.
    QStringList pdfPages(ReportControl &report, const QString &name = QStringLiteral("report.pdf"))
    {
        const QString file = folder.file(name);
        report.ExportPdf(file);
        return PdfText::pages(file);
    }

    int clientCount()
    {
        AdoConnection db;
        db.Open(ConnectionText::forFile(databaseFile()));
        return db.Execute(QStringLiteral("SELECT COUNT(*) AS n FROM Clienti"))->value(QStringLiteral("n")).toInt();
    }

    // The number and description of what a call throws; 0 and "" when nothing.
    static std::pair<int, QString> errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const KvError &error) {
            return {error.number(), error.description()};
        }
        return {0, QString()};
    }

    TempFolder folder;
};
