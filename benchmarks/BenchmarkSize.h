#pragma once

// The sizes a benchmark measures. The tests run every benchmark once with KV_BENCHMARK_SMALLEST
// set, at its smallest sizes, to show that it still completes and prints its ratios: the
// figures of such a run mean nothing, and no test reads them.

#include <cstdlib>

inline bool smallestRun()
{
    const char *value = std::getenv("KV_BENCHMARK_SMALLEST");
    return value && *value && *value != '0';
}

// The full size, or the smallest one in the tests' run.
inline int benchSize(int full, int smallest)
{
    return smallestRun() ? smallest : full;
}
