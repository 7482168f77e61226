// Work on one long input that must grow with it, timed at two sizes ten times apart: a
// report expression's run of "+" and of "&" over texts, and the search's folding of a cell
// of accented letters. Prints the time per unit at each size and the ratios.

#include "benchmarks/BenchmarkSize.h"
#include "platform/data/SqlFunctions.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// A run of one operator over n + 1 one-letter texts, evaluated once.
double expressionRun(const char *op, int operands)
{
    const QString text = (QStringLiteral("\"a\" ") + QLatin1String(op) + QLatin1Char(' ')).repeated(operands) + QStringLiteral("\"a\"");
    ReportExpression expression = ReportExpression::parse(text);
    ReportScope scope;
    expression.bind([](const QString &) { return -1; });
    bool right = true;
    const double time = perUnit(operands, [&] { right = expression.evaluate(scope).toString().size() == operands + 1; });
    return right ? time : -1;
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
    QCoreApplication application(argc, argv);
    struct Measure
    {
        const char *what;
        const char *unit;
        std::function<double(int)> time;
        int small;
    };
    const Measure measures[] = {
        {"report expression, \"a\" + \"a\" + ...", "operand", [](int n) { return expressionRun("+", n); }, benchSize(1000, 100)},
        {"report expression, \"a\" & \"a\" & ...", "operand", [](int n) { return expressionRun("&", n); }, benchSize(1000, 100)},
        {"search folding of accented letters", "letter", folding, benchSize(30000, 3000)},
    };
    int status = 0;
    for (const Measure &m : measures) {
        const double small = m.time(m.small), large = m.time(m.small * 10);
        if (small < 0 || large < 0) {
            std::fprintf(stderr, "%s: wrong result\n", m.what);
            status = 1;
            continue;
        }
        std::printf("%s: %d: %.3f us per %s, %d: %.3f us per %s; ratio %.2f (target at most 1.5)\n", m.what, m.small, small, m.unit,
                    m.small * 10, large, m.unit, large / small);
    }
    return status;
}
