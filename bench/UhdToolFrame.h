#pragma once
// The UHD float frame the tool benchmarks render on, and their timing loop.
#include <benchmark/benchmark.h>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/pipeline/Pipeline.h"
#include "render/cpu/CpuContext.h"

struct UhdToolFrame {
    static constexpr int kWidth = 3840, kHeight = 2160;
    Pipeline pipeline;
    CpuContext context;

    UhdToolFrame() {
        context.fullImage.AllocatePixels(kWidth, kHeight, true);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                context.fullImage.Row(y)[x] = {0.001f * (x % 997), 0.0003f * (y % 1999), 0.5f, 1.0f};
    }

    // One frame's work, `render`, timed; run once before, so the pool's buffers are allocated and
    // touched as in a running session.
    template <class Render>
    void Time(benchmark::State& state, Render&& render) {
        render();
        for (auto _ : state) {
            render();
            benchmark::DoNotOptimize(context.CurrentImage()->pixels);
        }
        state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    }

    // `count` plain copies of the frame through the context: the memory traffic of as many passes.
    void Copies(int count) {
        context.BeginFrame(false);
        for (int i = 0; i < count; ++i) {
            KernelRegion region;
            context.BeginOp(region, false);
            CpuRender::CopyBuffer(region, false);
        }
    }
};
