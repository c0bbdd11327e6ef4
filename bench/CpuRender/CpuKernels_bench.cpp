// Kernel throughput on a 4K float RGBA frame (3840 x 2160, 133 MB), beside a plain copy of the same
// frame. Rates are image bytes per second (one frame's bytes per run, whatever the kernel reads).
// Run on a Release build: build-rel/bench/cpurender_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CpuRender/CpuBlur.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "engine/BufferDesc.h"
#include "platform/imaging/ParallelRows.h"

namespace {

constexpr int kW = 3840, kH = 2160;

struct Frames {
    FloatBufferRGBA_IPP src, dst, b, c;
    // Host frames, zeroed here so that no run pays for first-touch page faults.
    std::vector<uint8_t> frame8 = std::vector<uint8_t>(size_t{kW} * kH * 4);
    std::vector<uint16_t> frame16 = std::vector<uint16_t>(size_t{kW} * kH * 3);
    Frames() {
        for (FloatBufferRGBA_IPP* img : {&src, &dst, &b, &c}) {
            img->AllocatePixels(kW, kH, false);
            // Every page touched and values in a normal range (no denormals, no NaN).
            Imaging::ParallelRows(0, kH, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < kW; ++x)
                        img->Row(y)[x] = {0.25f + 0.5f * x / kW, 0.5f * y / kH + 0.1f, 0.7f, 1.0f};
            });
        }
    }
    KernelRegion Region() {
        KernelRegion r;
        r.source = &src;
        r.destination = &dst;
        r.x1 = kW;
        r.y1 = kH;
        return r;
    }
};

Frames& F() {
    static Frames frames;
    return frames;
}

void Run(benchmark::State& state, const std::function<void(const KernelRegion&)>& kernel) {
    Frames& f = F();
    const KernelRegion r = f.Region();
    for (auto _ : state) {
        kernel(r);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kW} * kH * 16);
}

const float kGain[4] = {1.2f, 0.9f, 1.1f, 1.0f}, kOffset[4] = {0.01f, -0.02f, 0.03f, 0.0f};
const float kExp[4] = {1.1f, 0.9f, 1.05f, 1.0f}, kT[4] = {0.3f, 0.3f, 0.3f, 1.0f};
const double kMat[16] = {0.9, 0.05, 0.02, 0, 0.05, 0.9, 0.05, 0, 0.02, 0.05, 0.9, 0, 0.01, 0.01, 0.01, 1};
const double kWarp[16] = {0.99, 0.05, 0, 0, -0.05, 0.99, 0, 0, 0, 0, 1, 0, 20, -10, 0, 1};

#define KERNEL_BENCH(name, ...)                                                     \
    void BM_##name(benchmark::State& state) { Run(state, [&](const KernelRegion& r) { __VA_ARGS__; }); } \
    BENCHMARK(BM_##name)->UseRealTime()->Unit(benchmark::kMillisecond)

// The reference: rows copied with memcpy, split among the same threads.
KERNEL_BENCH(PlainCopy, Imaging::ParallelRows(r.y0, r.y1, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) std::memcpy(r.destination->Row(y), r.source->Row(y), size_t{kW} * 16);
}));
KERNEL_BENCH(CopyBuffer, CpuRender::CopyBuffer(r, false));
KERNEL_BENCH(MulVec, CpuRender::MulVec(r, kGain));
KERNEL_BENCH(AddVec, CpuRender::AddVec(r, kOffset));
KERNEL_BENCH(MulAddVec, CpuRender::MulAddVec(r, kGain, kOffset));
KERNEL_BENCH(Saturate, CpuRender::Saturate(r, 0.0f, 1.0f));
KERNEL_BENCH(MulMatLevel3, CpuKernels k; k.cpuLevel = 3; CpuRender::MulMat(k, r, kMat));
KERNEL_BENCH(MulMatLevel1, CpuKernels k; k.cpuLevel = 1; CpuRender::MulMat(k, r, kMat));
KERNEL_BENCH(DotProductLevel3, CpuKernels k; k.cpuLevel = 3; CpuRender::DotProduct(k, r, kGain));
KERNEL_BENCH(DotProductLevel1, CpuKernels k; k.cpuLevel = 1; CpuRender::DotProduct(k, r, kGain));
KERNEL_BENCH(ASC_Sat, CpuRender::ASC_Sat(r, 1.2, 0.2126, 0.7152, 0.0722));
KERNEL_BENCH(MulAddBuffer, CpuRender::MulAddBuffer(r, kGain, F().b, kOffset));
KERNEL_BENCH(MulAddBlendBuffer, CpuRender::MulAddBlendBuffer(r, nullptr, &F().b, &F().c, kT, kGain));
KERNEL_BENCH(PowVec, CpuRender::PowVec(r, kExp));
KERNEL_BENCH(Contrast, CpuRender::Contrast(r, kExp, 0.18f, 0.5f));
KERNEL_BENCH(Diffusion, CpuRender::Diffusion(r, F().b, 0.5f, 0.4f, 0.2f, kGain));
KERNEL_BENCH(Swizzle, CpuRender::Swizzle(r, 2));
KERNEL_BENCH(ConvertToInt8RGBA, {
    BufferDesc d;
    d.format = 1;
    d.pixels = F().frame8.data();
    d.width = kW;
    d.height = kH;
    d.stride = kW;
    CpuRender::ConvertToInt(r, d, 0, 0);
});
KERNEL_BENCH(ConvertToInt16RGB, {
    BufferDesc d;
    d.format = 4;
    d.pixels = F().frame16.data();
    d.width = kW;
    d.height = kH;
    d.stride = kW;
    CpuRender::ConvertToInt(r, d, 0, 0);
});
KERNEL_BENCH(Flip, CpuRender::Flip(r, kW, kH));
KERNEL_BENCH(SpatialTransform, CpuRender::SpatialTransform(r, kWarp, kW, kH));
KERNEL_BENCH(Resize, CpuRender::Resize(*r.source, {0, 0, kW, kH}, *r.destination, {0, 0, kW / 2, kH / 2}));
KERNEL_BENCH(SquareFilterR2, CpuRender::SquareFilter(r, 2));
KERNEL_BENCH(GaussianShortX, CpuRender::RecursiveGaussianX(r, 1.5));
KERNEL_BENCH(GaussianShortY, CpuRender::RecursiveGaussianY(r, 1.5));
KERNEL_BENCH(RecursiveGaussianX, CpuRender::RecursiveGaussianX(r, 12.0));
KERNEL_BENCH(RecursiveGaussianY, CpuRender::RecursiveGaussianY(r, 12.0));
KERNEL_BENCH(BlurVecX, const float s[4] = {2, 3, 4, 1}; CpuRender::BlurVecX(r, s));
KERNEL_BENCH(BlurVecY, const float s[4] = {2, 3, 4, 1}; CpuRender::BlurVecY(r, s));
KERNEL_BENCH(BlurAlphaX, CpuRender::BlurAlphaX(r, 5.0f));
KERNEL_BENCH(BlurAlphaY, CpuRender::BlurAlphaY(r, 5.0f));
KERNEL_BENCH(DownsampleX, KernelRegion h = r; h.x1 = kW / 2; CpuRender::DownsampleX(h, 2, 4));
KERNEL_BENCH(DownsampleY, KernelRegion h = r; h.y1 = kH / 2; CpuRender::DownsampleY(h, 2, 4));

}  // namespace

BENCHMARK_MAIN();
