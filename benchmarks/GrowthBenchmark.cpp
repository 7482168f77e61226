// Work on one long input that must grow with it, timed at three sizes: a report expression's
// run of "+" and of "&" over texts, and of "+" over texts and numbers; a note that grows over
// many pages in a narrow report field, written to PDF; the search's folding of a cell of
// accented letters. Prints the time per unit at each size and the ratio of the largest to the
// smallest.

#include "benchmarks/BenchmarkSize.h"
#include "platform/data/SqlFunctions.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportScope.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Microseconds per unit of the best of three runs.
double perUnit(int units, const std::function<void()> &work)
{
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer watch;
        watch.start();
        work();
        const double elapsed = watch.nsecsElapsed() / 1e3 / units;
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

// A run written as the text given and evaluated once, which joins operands + 1 characters.
double evaluated(const QString &text, int operands)
{
    ReportExpression expression = ReportExpression::parse(text);
    ReportScope scope;
    expression.bind([](const QString &) { return -1; });
    bool right = true;
    const double time = perUnit(operands, [&] { right = expression.evaluate(scope).toString().size() == operands + 1; });
    return right ? time : -1;
}

// A run of one operator over n + 1 one-letter texts.
double expressionRun(const char *op, int operands)
{
    return evaluated((QStringLiteral("\"a\" ") + QLatin1String(op) + QLatin1Char(' ')).repeated(operands) + QStringLiteral("\"a\""), operands);
}

// A run of "+" over one-letter texts and numbers, "a" + 1 + "a" + 1 ...
double mixedRun(int operands)
{
    return evaluated(QStringLiteral("\"a\" + 1 + ").repeated(operands / 2) + QStringLiteral("\"a\""), operands);
}

QTemporaryDir *g_folder = nullptr;

// A note of that many kilobytes of words in a field 1,200 twips wide that grows over the
// pages, written to PDF: microseconds per kilobyte.
double growingNote(int kilobytes)
{
    const QString folder = g_folder->path();
    const QString layout = QDir(folder).filePath(QStringLiteral("nota.xml"));
    if (!QFile::exists(layout)) {
        QFile file(layout);
        file.open(QIODevice::WriteOnly);
        file.write(R"(<reports>
  <report name="Nota" font="DejaVu Sans" size="9">
    <recordsource>SELECT Testo FROM Note</recordsource>
    <section name="Corpo" kind="detail" height="300">
      <field name="Testo" width="1200" height="280" canGrow="true">Testo</field>
    </section>
  </report>
</reports>
)");
    }
    const QString database = QDir(folder).filePath(QStringLiteral("nota%1.mdb").arg(kilobytes));
    {
        AdoConnection connection;
        connection.Create(database);
        connection.Execute(QStringLiteral("CREATE TABLE Note (Testo TEXT)"));
        connection.Execute(QStringLiteral("INSERT INTO Note VALUES ('%1')").arg(QStringLiteral("parola ").repeated(kilobytes * 1024 / 7)));
        connection.Close();
    }
    ReportControl report;
    report.Load(layout, QStringLiteral("Nota"));
    report.dataSource().setConnectionString(ConnectionText::forFile(database));
    const QString pdf = QDir(folder).filePath(QStringLiteral("nota%1.pdf").arg(kilobytes));
    return perUnit(kilobytes, [&] {
        report.Render();
        report.ExportPdf(pdf);
    });
}

double folding(int letters)
{
    const QString cell = QStringLiteral("àèéìòù").repeated(letters / 6);
    bool right = true;
    const double time = perUnit(letters, [&] { right = SqlFunctions::searchFold(cell) == QStringLiteral("aeeiou").repeated(letters / 6); });
    return right ? time : -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    struct Measure
    {
        const char *what;
        const char *unit;
        std::function<double(int)> time;
        int sizes[3];
    };
    const Measure measures[] = {
        {"report expression, \"a\" + \"a\" + ...", "operand", [](int n) { return expressionRun("+", n); },
         {benchSize(1000, 100), benchSize(10000, 400), benchSize(100000, 1600)}},
        {"report expression, \"a\" & \"a\" & ...", "operand", [](int n) { return expressionRun("&", n); },
         {benchSize(1000, 100), benchSize(10000, 400), benchSize(100000, 1600)}},
        {"report expression, \"a\" + 1 + \"a\" + 1 + ...", "operand", mixedRun,
         {benchSize(1000, 100), benchSize(10000, 400), benchSize(100000, 1600)}},
        {"a note growing over the pages of a 1,200-twip field, to PDF", "KB", growingNote,
         {benchSize(44, 2), benchSize(88, 4), benchSize(176, 8)}},
        {"search folding of accented letters", "letter", folding, {benchSize(30000, 3000), benchSize(300000, 12000), benchSize(3000000, 48000)}},
    };
    int status = 0;
    for (const Measure &m : measures) {
        double times[3];
        bool right = true;
        for (int i = 0; i < 3; ++i)
            right = (times[i] = m.time(m.sizes[i])) >= 0 && right;
        if (!right) {
            std::fprintf(stderr, "%s: wrong result\n", m.what);
            status = 1;
            continue;
        }
        std::printf("%s: %d: %.3f us per %s, %d: %.3f us per %s, %d: %.3f us per %s; ratio %.2f (target at most 1.5)\n", m.what,
                    m.sizes[0], times[0], m.unit, m.sizes[1], times[1], m.unit, m.sizes[2], times[2], m.unit, times[2] / times[0]);
    }
    return status;
}
