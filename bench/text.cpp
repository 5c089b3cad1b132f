/*
 * Times rendo::JoinPath on one pair of paths that mix both separator styles.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Path.h"

static void BM_JoinPath(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rendo::JoinPath("/a/b\\c", "\\d/e"));
}
BENCHMARK(BM_JoinPath);
