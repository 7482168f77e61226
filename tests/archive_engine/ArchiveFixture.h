#pragma once

#include "archive_engine/Regarch.h"
#include "platform/common/DatabaseManager.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/WorkingServices.h"

#include <QMap>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// A firm made from the dictionary, opened as the program opens it, with its working
// register at hand and a new archive manager.
// Texts in the failure messages as texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class ArchiveFixture : public ::testing::Test
{
protected:
    ArchiveFixture();
    ~ArchiveFixture() override;

    static DatabaseManager &databases();
    // Every row of a query, columns by name.
    static QList<QVariantMap> rows(const QString &sql);
    static QVariant scalar(const QString &sql);
    // The one row of a query (a failure when there is not exactly one).
    static QVariantMap row(const QString &sql);
    // The registrations in the order written.
    static QList<QVariantMap> registrations();
    static QList<QVariantMap> subjects();
    // The contents of the archive and working tables, to compare before and after.
    static QStringList snapshot();
    // Makes every new row of an archive table take the given values, as if stored so.
    static void force(const QString &table, const QString &assignments);

    // Compares the named columns, as texts.
    static void expectColumns(const QVariantMap &row, const QVariantMap &expected);
    static ErrorReporter &errors();
    // The one entry the reporter holds after an abandoned or failed call.
    static void expectOnlyFailure(int number, const QString &source);

    // What the error list showed, entries in order.
    QList<ErrorEntry> shownEntries() const;
    QStringList shownTexts() const;
    // A client with one service of 15,000 euro, registered; answers the archive row.
    int registerOne(const QVariantMap &client = {}, const QVariantMap &service = {});
    // What a firm's archive holds after years: in 2024, 2025 and 2026 a single 000001, a split
    // group 000002 of two services and a single 000003, each year registered in one run.
    // Answers the first archive row of each registration, keyed "000001/2024".
    QMap<QString, int> registerYears(const QList<int> &years = {2024, 2025, 2026});
    // The rows of one registration, in the order written.
    static QList<QVariantMap> registration(const QString &number, int year);
    // Runs work in several processes on the firm's files (see tests/support/InProcesses.h).
    QStringList inProcesses(int processes, const std::function<QString(int process)> &work);

    std::shared_ptr<ScriptedInteraction> ui;
    FirmDatabase firm;
    WorkingServices work;
    std::unique_ptr<_RegarchManager_C> manager;
};
