// The choice of archive registrations to report, first page over 100,000 archive rows.

#include "benchmarks/GridPageBenchmark.h"
#include "main/reports/InserimentoSgnGrid_f.h"
#include "main/reports/InserimentoSgn_C.h"

int main(int argc, char **argv)
{
    return benchGridPage(argc, argv, "choice of registrations to report", QStringLiteral("inserimentosegnalazioni_c"),
                         [] { return new InserimentoSgn_C; }, [] { return new InserimentoSgnGrid_f; });
}
