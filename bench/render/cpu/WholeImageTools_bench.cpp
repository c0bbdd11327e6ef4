// FilmGrain and StarFilter rendered on the processor over a UHD float frame, beside one plain copy
// of the frame (the memory traffic of a single pass), and the grain noise alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"
#include "CpuRender/CpuWeights.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "render/cpu/CpuContext.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

struct Frame {
    Pipeline pipeline;
    CpuContext context;
    Frame() {
        context.fullImage.AllocatePixels(kWidth, kHeight, true);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                context.fullImage.Row(y)[x] = {0.001f * (x % 997), 0.0003f * (y % 1999), 0.5f, 1.0f};
    }
};

void RenderTool(benchmark::State& state, ToolId id, const std::vector<double>& values) {
    Frame f;
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(id));
    tool->values = values;
    auto render = [&] {
        f.context.BeginFrame(false);
        tool->RenderCpu(f.pipeline, f.context);
    };
    render();  // the pool's buffers allocated and touched once, as in a running session
    for (auto _ : state) {
        render();
        benchmark::DoNotOptimize(f.context.CurrentImage()->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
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
    image.AllocatePixels(kWidth, kHeight, true);
    for (auto _ : state) {
        CpuRender::GrainNoise(image, 42, true, 1.0f);
        benchmark::DoNotOptimize(image.pixels);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GrainNoise)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_OneCopy(benchmark::State& state) {
    Frame f;
    auto copy = [&] {
        f.context.BeginFrame(false);
        KernelRegion region;
        f.context.BeginOp(region, false);
        CpuRender::CopyBuffer(region, false);
    };
    copy();
    for (auto _ : state) {
        copy();
        benchmark::DoNotOptimize(f.context.CurrentImage()->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_OneCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
