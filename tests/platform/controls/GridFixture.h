#pragma once

#include "platform/controls/DataGrid.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "tests/support/TempFolder.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// One database for the grid tests: a long list and a few clients with every kind of value.
class GridFixture : public ::testing::Test
{
protected:
    static constexpr int kLongRows = 100000;

    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        AdoConnection connection;
        connection.Create(s_folder->file(QStringLiteral("griglia.mdb")));
        connection.Execute(QStringLiteral("CREATE TABLE Righe (id INTEGER PRIMARY KEY, Nome TEXT COLLATE NOCASE)"));
        connection.Execute(QStringLiteral(
            "INSERT INTO Righe (id, Nome) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT i, 'Cliente ' || i FROM n").arg(kLongRows));
        connection.Execute(QStringLiteral("CREATE TABLE Clienti (id INTEGER PRIMARY KEY, Nome TEXT COLLATE NOCASE, "
                                          "Importo REAL, Data TEXT, Stato TEXT, Quanti REAL)"));
        connection.Execute(QStringLiteral(
            "INSERT INTO Clienti VALUES (1, 'Rossi', 1234.5, '20240131', '1', 12.6), (2, 'Ferro', 0.5, '', '2', 3), "
            "(3, 'rovere', NULL, '19991231', ' 9 ', 0), (4, 'Bianchi', -10, '20000229', '1', -2.5), "
            "(5, 'Rosà', 7, '20240101', '3', 1)"));
        connection.Close();
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        picture.save(picturePath(), "PNG");
    }

    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override
    {
        connection.Open(ConnectionText::forFile(s_folder->file(QStringLiteral("griglia.mdb"))));
        grid.resize(700, 400);
    }

    static QString picturePath() { return s_folder->file(QStringLiteral("consolidata.png")); }

    std::shared_ptr<Recordset> query(const QString &sql) { return connection.Execute(sql); }

    // The error number a call throws; 0 when it throws none.
    static int errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const KvError &error) {
            return error.number();
        }
        return 0;
    }

    static inline TempFolder *s_folder = nullptr;
    AdoConnection connection;
    DataGrid grid;
};
