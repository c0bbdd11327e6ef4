// The weighted exposures and the vignette and gradient weights on the UHD image of BenchImages; the
// shape curve is most of their work. Arguments: threads (0 = all) and rows (0 = the whole frame; a
// band of 16 rows stays in the second-level cache, as in a band run, so it times the arithmetic).
#include <benchmark/benchmark.h>

#include "CpuRender/CpuWeights.h"
#include "platform/imaging/ParallelRows.h"
#include "bench/CpuRender/BenchImages.h"

namespace {

template <class Pass>
void Run(benchmark::State& state, Pass&& pass) {
    BenchImages& im = BenchImages::Get();
    Imaging::SetThreadCount(static_cast<int>(state.range(0)));
    KernelRegion region = im.Region();
    if (state.range(1) > 0) {
        region.y0 = 1000;
        region.y1 = 1000 + static_cast<int>(state.range(1));
    }
    for (auto _ : state) pass(region);
    Imaging::SetThreadCount(0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * region.Width() * (region.y1 - region.y0));
}

constexpr float kGain[4] = {2.0f, 1.8f, 1.6f, 1.0f}, kColour[4] = {0.2f, 0.3f, 0.4f, 1.0f};

// A soft spot reaching most of the frame: few pixels sit on the curve's flat ends.
void BM_Vignette(benchmark::State& state) {
    Run(state, [](const KernelRegion& r) { CpuRender::Vignette(r, 1920, 1080, 2000, 1.0f, 0.9f, 0.4f, 0.8f, kColour); });
}
void BM_SpotMul(benchmark::State& state) {
    Run(state, [](const KernelRegion& r) { CpuRender::SpotMul(r, 1700, 900, 1800, 1.0f, 0.8f, 0.6f, 1.0f, kGain); });
}
void BM_Gradient(benchmark::State& state) {
    Run(state, [](const KernelRegion& r) { CpuRender::Gradient(r, 0, 0, 3840, 2160, 1.0f, 0.3f, 1.0f, kColour); });
}
void BM_GradMul(benchmark::State& state) {
    Run(state, [](const KernelRegion& r) { CpuRender::GradMul(r, 1920, 0, 1920, 2160, 1.0f, 0.5f, 0.7f, kGain); });
}

}  // namespace

BENCHMARK(BM_Vignette)->Args({1, 0})->Args({0, 0})->Args({1, 16})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpotMul)->Args({1, 0})->Args({0, 0})->Args({1, 16})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gradient)->Args({1, 0})->Args({0, 0})->Args({1, 16})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradMul)->Args({1, 0})->Args({0, 0})->Args({1, 16})->UseRealTime()->Unit(benchmark::kMillisecond);
