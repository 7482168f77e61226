#pragma once

// What the client-form benchmarks share: a firm's two databases made by the real creation
// in a temporary folder, a register filled straight through SQLite, and boxes filled as
// the operator tabs through them.

#include "benchmarks/BenchmarkSize.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/SqlFunctions.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/FormBase.h"
#include "tests/support/FirmFiles.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace ClientBenchmark {

inline DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

inline bool create(const QString &folder)
{
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    return creator.CreateDatabase({QStringLiteral("001"), 1, folder}, folder, QStringLiteral("Kestrova"))
           && creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder}, folder, QStringLiteral("Regarch"));
}

inline bool open(const QString &folder)
{
    databases().setDictionaryPath(dictionaryFile());
    return databases().OpenMain({QStringLiteral("Kestrova"), 1, QString(), QDir(folder).filePath(QStringLiteral("001.mdb"))})
           && databases().OpenRegarch({QStringLiteral("Regarch"), 1, QString(), QDir(folder).filePath(QStringLiteral("Regarch001.mdb"))});
}

// Runs the insert once per row, with the row's number bound as ?1, in one transaction.
inline void fillRegister(const QString &folder, const char *insertSql, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath(QStringLiteral("001.mdb"))).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    SqlFunctions::registerAll(db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, insertSql, -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_int(insert, 1, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

inline void tab(QXTextBox *box, const QString &text)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box->edit(), &in);
    box->setText(text);
    QCoreApplication::sendEvent(box->edit(), &out);
}

// Microseconds per save of a new client through a fresh form; -1 when a save failed.
// saveOne fills the form for client number n and saves it.
template<class Form>
double timedSaves(int saves, int offset, const std::function<bool(Form &form, int n)> &saveOne)
{
    FormBase base;
    Form form;
    form.setBaseForm(&base);
    form.Init();
    QElapsedTimer watch;
    watch.start();
    for (int i = 0; i < saves; ++i)
        if (!saveOne(form, offset + i))
            return -1;
    return watch.nsecsElapsed() / 1000.0 / saves;
}

// A firm whose register holds clients clients (fill), the cost of the saves; -1 on failure.
template<class Form>
double run(const std::function<void(const QString &folder, int clients)> &fill, int clients, int saves, int offset,
           const std::function<bool(Form &form, int n)> &saveOne)
{
    QTemporaryDir folder;
    if (!create(folder.path()))
        return -1;
    fill(folder.path(), clients);
    if (!open(folder.path()))
        return -1;
    const double cost = timedSaves<Form>(saves, offset, saveOne);
    databases().Close();
    return cost;
}

// The benchmark's program: saves into 1,000 and into 100,000 clients, printed with their
// ratio. No operator: any question is declined and the save counted as failed.
template<class Form>
int compareRegisters(int argc, char **argv, int saves, const std::function<void(const QString &folder, int clients)> &fill,
                     const std::function<bool(Form &form, int n)> &saveOne)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    const int smallSize = benchSize(1000, 100), largeSize = benchSize(100000, 1000);
    const double small = run<Form>(fill, smallSize, saves, 0, saveOne);
    const double large = run<Form>(fill, largeSize, saves, saves, saveOne);
    if (small < 0 || large < 0) {
        std::fprintf(stderr, "a save failed\n");
        return 1;
    }
    std::printf("%d saves per run, microseconds per save\n", saves);
    std::printf("register of %6d clients:     %9.1f\n", smallSize, small);
    std::printf("register of %6d clients:     %9.1f\n", largeSize, large);
    std::printf("%6d / %d:              %9.2f   (target at most 1.5)\n", largeSize, smallSize, large / small);
    return 0;
}

} // namespace ClientBenchmark
