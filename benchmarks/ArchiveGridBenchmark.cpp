// The archive grid's first page over 100,000 registrations.

#include "benchmarks/GridPageBenchmark.h"
#include "main/archive/Regarch_C.h"
#include "main/archive/Regarch_F.h"

int main(int argc, char **argv)
{
    return benchGridPage(argc, argv, "archive grid", QStringLiteral("regarch_c"), [] { return new Regarch_C; },
                         [] { return new Regarch_F; });
}
