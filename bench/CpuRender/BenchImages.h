#pragma once
// The UHD float RGBA source and destination the kernel benchmarks share (source != destination, so
// every pass reads one image and writes the other, as the copy does).
#include <benchmark/benchmark.h>

#include "CpuRender/KernelFrame.h"
#include "platform/imaging/ParallelRows.h"

struct BenchImages {
    static constexpr int kWidth = 3840, kHeight = 2160;
    FloatBufferRGBA_IPP src, dst;

    static BenchImages& Get() {
        static BenchImages images;
        return images;
    }

    KernelRegion Region() {
        KernelRegion r;
        r.source = &src;
        r.destination = &dst;
        r.x1 = kWidth;
        r.y1 = kHeight;
        return r;
    }

    // Bytes read and written per iteration, as for the copy.
    void Count(benchmark::State& state) const {
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 16 * 2);
    }

private:
    BenchImages() {
        src.AllocatePixels(kWidth, kHeight, false);
        dst.AllocatePixels(kWidth, kHeight, false);
        // A gradient over 0 .. 2 with some variety between channels; the destination touched once so
        // that page faults stay out of the timings.
        Imaging::ParallelRows(0, kHeight, [&](int b, int e) {
            for (int y = b; y < e; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const float v = static_cast<float>(x + y) / (kWidth + kHeight) * 2.0f;
                    src.Row(y)[x] = FloatPixelRGBA{v, v * 0.7f + 0.01f, 1.9f - v * 0.9f, 1.0f};
                    dst.Row(y)[x] = FloatPixelRGBA{0, 0, 0, 0};
                }
        });
    }
};
