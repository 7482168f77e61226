// The login window of a firm of one user against that of a firm of 50 users whose
// passwords are all stored hashed, as the start-up opens it: the window made, its page
// built and shown by its browser. The page must not verify a hash per user. Prints the
// cost of each (and of building the page alone), of one hash verification, and the ratio
// (at most 1.5).

#include "benchmarks/BenchmarkSize.h"
#include "main/startup/FrmLogon.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/DesignFont.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionText.h"
#include "tests/support/DatabaseFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kRuns = benchSize(15, 1);

struct Cost
{
    double built = -1;   // milliseconds, median: the page alone
    double shown = -1;   // the window made and its page shown
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The first firm's login page, built and then loaded by the window's browser.
Cost pageCost()
{
    std::vector<double> built, shown;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        FrmLogon logon;
        auto *web = logon.findChild<WebBrowser *>(QStringLiteral("Web"));
        const QString page = QUrl::fromLocalFile(logon.paginaLogin()).toString();
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        const QMetaObject::Connection loaded = QObject::connect(web, &WebBrowser::DocumentComplete, &loop, [&](const QString &url) {
            if (url == page)
                loop.quit();
        });
        QElapsedTimer building;
        building.start();
        if (!logon.Init())
            return {};
        built.push_back(building.nsecsElapsed() / 1e6);
        limit.start(10000);
        loop.exec();
        QObject::disconnect(loaded);
        if (!limit.isActive())
            return {};
        shown.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {median(built), median(shown)};
}

void addUsers(const QString &mainFile, int count)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(mainFile));
    for (int i = 1; i <= count; ++i) {
        Command insert;
        insert.setActiveConnection(connection);
        insert.setCommandText(QStringLiteral("INSERT INTO TabellaOperatori (Descrizione, Password) VALUES (?, ?)"));
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("d"), 200, QStringLiteral("Operatore %1").arg(i, 2, 10, QLatin1Char('0'))));
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("p"), 200, PasswordHash::hash(QStringLiteral("segreta%1").arg(i))));
        insert.Execute();
    }
    connection.Close();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    DesignFont::apply();

    DatabaseFolder folder;
    FrmLogon creator;
    if (creator.CreaStudioDaConsole(QStringLiteral("Studio"), QStringLiteral("segreta")) != QLatin1String("001")) {
        std::fprintf(stderr, "cannot create the firm\n");
        return 1;
    }
    const Cost one = pageCost();
    // Each user's password is hashed as it is stored, which is slow by design.
    const int users = benchSize(50, 5);
    addUsers(folder.file(QStringLiteral("001/001.mdb")), users - 1);
    const Cost fifty = pageCost();

    QElapsedTimer timer;
    timer.start();
    const QString stored = PasswordHash::hash(QStringLiteral("segreta"));
    timer.restart();
    PasswordHash::verify(stored, QStringLiteral(" "));
    const double verification = timer.nsecsElapsed() / 1e6;

    if (one.shown < 0 || fifty.shown < 0) {
        std::fprintf(stderr, "the login page was not shown\n");
        return 1;
    }
    const double ratio = fifty.shown / one.shown;
    std::printf("login window, 1 user:   %8.2f ms shown, page built in %6.2f ms (medians of %d)\n", one.shown, one.built, kRuns);
    std::printf("login window, %d users: %8.2f ms shown, page built in %6.2f ms\n", users, fifty.shown, fifty.built);
    std::printf("one hash verification:  %8.2f ms (a page that verified every user would add %.0f ms at %d)\n", verification,
                users * verification, users);
    std::printf("ratio %d / 1:           %8.2f (at most 1.50)\n", users, ratio);
    // The tests' run only shows that the benchmark still works.
    return smallestRun() || ratio <= 1.5 ? 0 : 1;
}
