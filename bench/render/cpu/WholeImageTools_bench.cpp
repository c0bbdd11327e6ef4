// Whole-image tools rendered on the processor over a UHD float frame, beside one plain copy of the
// frame (the memory traffic of a single pass), the grain noise alone and the context's Gaussian of
// Diffusion's size (target: Diffusion within twice that Gaussian).
// Run on a Release build: build-rel/bench/whole_image_tools_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CpuRender/CpuWeights.h"
#include "core/tools/ToolCatalogue.h"
#include "UhdToolFrame.h"

namespace {

void RenderTool(benchmark::State& state, ToolId id, const std::vector<double>& values) {
    UhdToolFrame f;
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(id));
    tool->values = values;
    f.Time(state, [&] {
        f.context.BeginFrame(false);
        tool->RenderCpu(f.pipeline, f.context);
    });
}

void BM_FilmGrain(benchmark::State& state) {
    RenderTool(state, 'fgrn', {1, 40, 30, 0.1, 40, 0.9, 20, 50, 80, 1, 0.9, 0.8, 0});
}
BENCHMARK(BM_FilmGrain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_StarFilter(benchmark::State& state) {
    RenderTool(state, 'star', {20, 0.8, 0.3, 1, 30, 1, 0.9, 0.8, 0});
}
BENCHMARK(BM_StarFilter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GrainNoise(benchmark::State& state) {
    FloatBufferRGBA_IPP image;
    image.AllocatePixels(UhdToolFrame::kWidth, UhdToolFrame::kHeight, true);
    for (auto _ : state) {
        CpuRender::GrainNoise(image, 42, true, 1.0f);
        benchmark::DoNotOptimize(image.pixels);
    }
    state.SetItemsProcessed(state.iterations() * UhdToolFrame::kWidth * UhdToolFrame::kHeight);
}
BENCHMARK(BM_GrainNoise)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Diffusion: plain, with highlights only (the glow's power), and with a highlight bias as well (two
// power passes more).
void BM_Diffusion(benchmark::State& state) { RenderTool(state, 'diff', {10, 3, 50, 0, 0, 0, 1, 1, 1}); }
BENCHMARK(BM_Diffusion)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DiffusionHighlights(benchmark::State& state) { RenderTool(state, 'diff', {10, 3, 50, 20, 0, 0, 1, 1, 1}); }
BENCHMARK(BM_DiffusionHighlights)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DiffusionBiased(benchmark::State& state) { RenderTool(state, 'diff', {10, 3, 50, 20, 0.5, 0.5, 1, 0.9, 0.8}); }
BENCHMARK(BM_DiffusionBiased)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Diffusion's size 10 (sigma 3840 x 0.018), both passes through the context, as the tool blurs.
void BM_GaussianOfDiffusionSize(benchmark::State& state) {
    UhdToolFrame f;
    f.Time(state, [&] {
        f.context.BeginFrame(false);
        f.context.RecursiveGaussian(0.1, false, false);
    });
}
BENCHMARK(BM_GaussianOfDiffusionSize)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// ShutterStreak with a falloff (the streak's power) and without.
void BM_ShutterStreak(benchmark::State& state) { RenderTool(state, 'strk', {10, 1, 0.5}); }
BENCHMARK(BM_ShutterStreak)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ShutterStreakNoFalloff(benchmark::State& state) { RenderTool(state, 'strk', {10, 1, 0}); }
BENCHMARK(BM_ShutterStreakNoFalloff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_OneCopy(benchmark::State& state) {
    UhdToolFrame f;
    f.Time(state, [&] { f.Copies(1); });
}
BENCHMARK(BM_OneCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
