// Whole-frame processor renders of the blur and streak tools on a UHD float RGBA frame (3840 x 2160),
// in milliseconds per frame, beside a plain copy of the frame and the two Gaussian passes of the same
// blur. Target: Diffusion within twice the Gaussian of its size.
// Run on a Release build: build-rel/bench/blur_flare_tools_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "CpuRender/CpuBlur.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/CpuContext.h"

namespace {

constexpr int kW = 3840, kH = 2160;

struct Frame {
    Pipeline pipeline;
    CpuContext context;
    FloatBufferRGBA_IPP copy;
    Frame() {
        context.fullImage.AllocatePixels(kW, kH, true);
        copy.AllocatePixels(kW, kH, true);
        Imaging::ParallelRows(0, kH, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < kW; ++x) {
                    const float v = static_cast<float>((x * 7 + y * 13) % 997) / 997.0f * 1.5f + 0.01f;
                    context.fullImage.Row(y)[x] = {v, 0.8f * v, 1.55f - v, 1.0f};
                    copy.Row(y)[x] = {0, 0, 0, 0};
                }
        });
    }
};

Frame& F() {
    static Frame frame;
    return frame;
}

void Render(benchmark::State& state, ToolId id, const std::vector<double>& values) {
    Frame& f = F();
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(id));
    tool->values = values;
    // The context's pooled work images are made by the first frame and reused by the next ones.
    f.context.BeginFrame(false);
    tool->RenderCpu(f.pipeline, f.context);
    for (auto _ : state) {
        f.context.BeginFrame(false);
        tool->RenderCpu(f.pipeline, f.context);
        benchmark::ClobberMemory();
    }
}

void BM_PlainCopy(benchmark::State& state) {
    Frame& f = F();
    for (auto _ : state) {
        Imaging::ParallelRows(0, kH, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) std::memcpy(f.copy.Row(y), f.context.fullImage.Row(y), size_t{kW} * 16);
        });
        benchmark::ClobberMemory();
    }
}

// Diffusion's size 10 blurs with sigma 3840 x 0.018, in two passes through the context, as the tool does.
void BM_GaussianOfDiffusionSize(benchmark::State& state) {
    Frame& f = F();
    f.context.BeginFrame(false);
    f.context.RecursiveGaussian(0.1, false, false);
    for (auto _ : state) {
        f.context.BeginFrame(false);
        f.context.RecursiveGaussian(0.1, false, false);
        benchmark::ClobberMemory();
    }
}

void BM_DiffusionPlain(benchmark::State& state) { Render(state, 'diff', {10, 3, 50, 0, 0, 0, 1, 1, 1}); }
void BM_DiffusionHighlights(benchmark::State& state) { Render(state, 'diff', {10, 3, 50, 20, 0, 0, 1, 1, 1}); }
void BM_DiffusionBiased(benchmark::State& state) { Render(state, 'diff', {10, 3, 50, 20, 0.5, 0.5, 1, 0.9, 0.8}); }
void BM_ShutterStreak(benchmark::State& state) { Render(state, 'strk', {10, 1, 0.5}); }
void BM_ShutterStreakNoFalloff(benchmark::State& state) { Render(state, 'strk', {10, 1, 0}); }

#define FRAME_BENCH(fn) BENCHMARK(fn)->UseRealTime()->Unit(benchmark::kMillisecond)
FRAME_BENCH(BM_PlainCopy);
FRAME_BENCH(BM_GaussianOfDiffusionSize);
FRAME_BENCH(BM_DiffusionPlain);
FRAME_BENCH(BM_DiffusionHighlights);
FRAME_BENCH(BM_DiffusionBiased);
FRAME_BENCH(BM_ShutterStreak);
FRAME_BENCH(BM_ShutterStreakNoFalloff);

}  // namespace

BENCHMARK_MAIN();
