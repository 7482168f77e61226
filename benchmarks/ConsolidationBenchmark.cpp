// Consolidating the working services through the consolidation grid against the same archive
// engine calls made directly (one per group, then one for the single services), each on a
// firm of its own filled alike: 2,000 services (100 split groups of four and 1,600 single
// ones) ticked beforehand and handed over by "Consolida", then 100,000 (5,000 groups and
// 80,000 single ones) ticked by "Sel. tutti" and handed over by "Consolida". Prints the
// times and the ratios.

#include "benchmarks/BenchmarkSize.h"
#include "archive_engine/Regarch.h"
#include "main/archive/ConsolidaGrid_F.h"
#include "main/archive/Consolida_c.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/GridBase.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/WorkingServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

namespace {

constexpr int kMembers = 4;

struct Size
{
    int groups;
    int singles;
    int services() const { return groups * kMembers + singles; }
};

const Size kSmall{benchSize(100, 5), benchSize(1600, 20)};
const Size kLarge{benchSize(5000, 8), benchSize(80000, 40)};

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

struct Firm
{
    QList<QList<int>> groups;
    QList<int> singles;
};

// Persons with every datum the archive asks for; the members of a group share their
// person and description, as the automatic grouping forms them.
Firm fill(DatabaseFolder &folder, const Size &size)
{
    WorkingServices work(databases());
    Firm firm;
    databases().mainTransactions().BeginTrans();
    BoundStatement::execute(databases().mainConnection(),
                            QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente) VALUES (?, 0)"),
                            {PasswordHash::hash(QStringLiteral("12345"))});
    for (int g = 0; g < size.groups; ++g) {
        const int person = work.addPerson();
        QList<int> members;
        for (int m = 0; m < kMembers; ++m)
            members << work.addService({WorkingServices::Person(person)},
                                       {{"Descrizione", QStringLiteral("Frazionata %1").arg(g)}, {"ImportoEuro", 1000.0 + m}});
        firm.groups << members;
    }
    for (int s = 0; s < size.singles; ++s)
        firm.singles << work.addService({WorkingServices::Person(work.addPerson())},
                                        {{"Descrizione", QStringLiteral("Prestazione %1").arg(s)}, {"ImportoEuro", 20000.0 + s}});
    databases().mainTransactions().CommitTrans();
    auto id = BoundStatement::open(databases().mainConnection(), QStringLiteral("SELECT max(IDStudio) FROM Studio"), {});
    folder.set(QStringLiteral("IDStudio"), id->field(0).value());
    return firm;
}

int registered()
{
    auto rows = BoundStatement::open(databases().regarchConnection(),
                                     QStringLiteral("SELECT count(DISTINCT idProgressivo) FROM ") + databases().TableName(QStringLiteral("regarchPrestazioni")), {});
    return rows->field(0).value().toInt();
}

// The engine's calls alone, in milliseconds; negative when a call failed.
double direct(const Size &size)
{
    DatabaseFolder folder;
    const FirmDatabase database;
    databases().OpenTemp();
    const Firm firm = fill(folder, size);
    auto engine = Regarch::createManager();
    QElapsedTimer timer;
    timer.start();
    for (const QList<int> &members : firm.groups) {
        ErrorReporter::instance().Clear();
        engine->SalvaRegistrazioni(members, true);
        if (engine->lastCallFailed())
            return -1;
    }
    ErrorReporter::instance().Clear();
    engine->SalvaRegistrazioni(firm.singles, false);
    const double ms = engine->lastCallFailed() ? -1 : timer.nsecsElapsed() / 1e6;
    std::printf("  direct: %d registrations\n", registered());
    return ms;
}

struct GridTimes
{
    double selectAll = -1;
    double consolidate = -1;
};

// Every row ticked by "Sel. tutti" and "Consolida" pressed, each in milliseconds; the latter
// negative when the run did not register all.
GridTimes throughTheGrid(const Size &size)
{
    GridTimes times;
    DatabaseFolder folder;
    const FirmDatabase database;
    databases().OpenTemp();
    fill(folder, size);
    Utility::PinVerificato = true;
    NavigatorDesk desk;
    desk.window.resize(1400, 900);
    desk.host.classes[QStringLiteral("CONSOLIDA_C")] = [] { return new Consolida_c; };
    desk.host.grids[QStringLiteral("CONSOLIDA_C")] = [] { return new ConsolidaGrid_F; };
    desk.navigator.openGrid(QStringLiteral("consolida_c"));
    auto *form = qobject_cast<ConsolidaGrid_F *>(desk.navigator.activeForm());
    if (!form) {
        std::fprintf(stderr, "the consolidation grid did not open\n");
        return times;
    }
    QElapsedTimer timer;
    timer.start();
    desk.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("seleziona_on"));
    times.selectAll = timer.nsecsElapsed() / 1e6;
    std::printf("  grid: %lld services ticked\n", static_cast<long long>(form->Selezione().size()));
    timer.start();
    desk.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("Consolida"));
    const double ms = timer.nsecsElapsed() / 1e6;
    const int count = registered();
    std::printf("  grid: %d registrations, %d rows left\n", count, form->baseGrid()->recordCount());
    desk.navigator.closeAll();
    if (count == size.groups + size.singles)
        times.consolidate = ms;
    return times;
}

// The best of the rounds: direct, "Sel. tutti", "Consolida"; negative where none succeeded.
struct Best
{
    double direct = -1;
    GridTimes grid;
};

void keepLower(double &best, double run)
{
    if (run >= 0 && (best < 0 || run < best))
        best = run;
}

Best measure(const Size &size, int rounds)
{
    Best best;
    for (int round = 0; round < rounds; ++round) {
        keepLower(best.direct, direct(size));
        const GridTimes grid = throughTheGrid(size);
        keepLower(best.grid.selectAll, grid.selectAll);
        keepLower(best.grid.consolidate, grid.consolidate);
    }
    std::printf("engine calls made directly, %d services (%d groups of %d, %d single): %.0f ms\n", size.services(), size.groups,
                kMembers, size.singles, best.direct);
    std::printf("through the consolidation grid: Sel. tutti %.0f ms, Consolida %.0f ms\n", best.grid.selectAll, best.grid.consolidate);
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    int shown = 0;
    ErrorReporter::setPresenter([&shown](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        ++shown;
        return 2;
    });

    // The services ticked beforehand: "Consolida" alone against the engine's calls.
    const Best small = measure(kSmall, 2);
    std::printf("Consolida / direct: %.2f (target at most 1.20)\n", small.grid.consolidate / small.direct);
    // Every service of a large register ticked by "Sel. tutti" and consolidated.
    const Best large = measure(kLarge, 2);
    const double grid = large.grid.selectAll + large.grid.consolidate;
    std::printf("Sel. tutti + Consolida / direct, %d services: %.0f / %.0f ms = %.2f (limit 1.5)\n", kLarge.services(), grid, large.direct,
                grid / large.direct);
    if (shown > 0)
        std::printf("error lists shown: %d\n", shown);
    const bool failed = small.direct < 0 || small.grid.consolidate < 0 || large.direct < 0 || large.grid.selectAll < 0
                        || large.grid.consolidate < 0;
    return failed ? 1 : 0;
}
