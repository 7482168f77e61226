// Consolidating 2,000 ticked services (100 split groups of four and 1,600 single services)
// through the consolidation grid's "Consolida", against the same archive engine calls made
// directly (one per group, then one for the single services), each on a firm of its own
// filled alike. Prints the times and the ratio.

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

const int kGroups = benchSize(100, 5);
constexpr int kMembers = 4;
const int kSingles = benchSize(1600, 20);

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
Firm fill(DatabaseFolder &folder)
{
    WorkingServices work(databases());
    Firm firm;
    databases().mainTransactions().BeginTrans();
    BoundStatement::execute(databases().mainConnection(),
                            QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente) VALUES (?, 0)"),
                            {PasswordHash::hash(QStringLiteral("12345"))});
    for (int g = 0; g < kGroups; ++g) {
        const int person = work.addPerson();
        QList<int> members;
        for (int m = 0; m < kMembers; ++m)
            members << work.addService({WorkingServices::Person(person)},
                                       {{"Descrizione", QStringLiteral("Frazionata %1").arg(g)}, {"ImportoEuro", 1000.0 + m}});
        firm.groups << members;
    }
    for (int s = 0; s < kSingles; ++s)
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
double direct()
{
    DatabaseFolder folder;
    const FirmDatabase database;
    databases().OpenTemp();
    const Firm firm = fill(folder);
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

// Every row ticked and "Consolida" pressed, in milliseconds; negative when it did not register all.
double throughTheGrid()
{
    DatabaseFolder folder;
    const FirmDatabase database;
    databases().OpenTemp();
    fill(folder);
    Utility::PinVerificato = true;
    NavigatorDesk desk;
    desk.window.resize(1400, 900);
    desk.host.classes[QStringLiteral("CONSOLIDA_C")] = [] { return new Consolida_c; };
    desk.host.grids[QStringLiteral("CONSOLIDA_C")] = [] { return new ConsolidaGrid_F; };
    desk.navigator.openGrid(QStringLiteral("consolida_c"));
    auto *form = qobject_cast<ConsolidaGrid_F *>(desk.navigator.activeForm());
    if (!form) {
        std::fprintf(stderr, "the consolidation grid did not open\n");
        return -1;
    }
    form->SelezionaTutto();
    std::printf("  grid: %lld services ticked\n", static_cast<long long>(form->Selezione().size()));
    QElapsedTimer timer;
    timer.start();
    desk.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("Consolida"));
    const double ms = timer.nsecsElapsed() / 1e6;
    const int count = registered();
    std::printf("  grid: %d registrations, %d rows left\n", count, form->baseGrid()->recordCount());
    desk.navigator.closeAll();
    return count == kGroups + kSingles ? ms : -1;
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

    double best[2] = {-1, -1};
    for (int round = 0; round < 2; ++round) {
        const double runs[2] = {direct(), throughTheGrid()};
        for (int i = 0; i < 2; ++i)
            if (runs[i] >= 0 && (best[i] < 0 || runs[i] < best[i]))
                best[i] = runs[i];
    }
    std::printf("engine calls made directly, %d services (%d groups of %d, %d single): %.0f ms\n", kGroups * kMembers + kSingles, kGroups,
                kMembers, kSingles, best[0]);
    std::printf("through the consolidation grid's Consolida: %.0f ms\n", best[1]);
    std::printf("grid / direct: %.2f (target at most 1.20)\n", best[1] / best[0]);
    if (shown > 0)
        std::printf("error lists shown: %d\n", shown);
    return best[0] < 0 || best[1] < 0 ? 1 : 0;
}
