// Building a curve tool's tables: what a slider drag costs per render, and what an unchanged curve costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/tools/CurveTableCache.h"

namespace {

void BM_CurveTableRebuild(benchmark::State& state) {
    CurveTableCache cache;
    std::vector<double> values(36, 0.0);
    values[0] = 0.5;
    values[10] = -0.7;
    for (auto _ : state) {
        values[31] += 1e-6;  // a changed value rebuilds all three tables
        cache.BuildCurveLut(values.data());
        benchmark::DoNotOptimize(cache.tables[0][1000]);
    }
}
BENCHMARK(BM_CurveTableRebuild)->Unit(benchmark::kMillisecond);

void BM_CurveTableUnchanged(benchmark::State& state) {
    CurveTableCache cache;
    const std::vector<double> values(36, 0.25);
    cache.BuildCurveLut(values.data());
    for (auto _ : state) cache.BuildCurveLut(values.data());
}
BENCHMARK(BM_CurveTableUnchanged);

}  // namespace

BENCHMARK_MAIN();
