// Kernel throughput on a 4K float RGBA frame (3840 x 2160, 133 MB), beside a plain copy of the same
// frame. Rates count the bytes of every frame a kernel reads or writes once per run (a copy: two
// frames; a blend of three images into a fourth: four), so a kernel as fast as memory allows shows
// the copy's rate.
// Run on a Release build: build-rel/bench/cpurender_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CpuRender/CpuBlur.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "core/imaging/BufferDesc.h"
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

void Run(benchmark::State& state, double frames, const std::function<void(const KernelRegion&)>& kernel,
         bool inPlace = false) {
    Frames& f = F();
    KernelRegion r = f.Region();
    if (inPlace) r.source = r.destination;
    for (auto _ : state) {
        kernel(r);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frames * kW * kH * 16));
}

const float kGain[4] = {1.2f, 0.9f, 1.1f, 1.0f}, kOffset[4] = {0.01f, -0.02f, 0.03f, 0.0f};
const float kExp[4] = {1.1f, 0.9f, 1.05f, 1.0f}, kT[4] = {0.3f, 0.3f, 0.3f, 1.0f};
const double kMat[16] = {0.9, 0.05, 0.02, 0, 0.05, 0.9, 0.05, 0, 0.02, 0.05, 0.9, 0, 0.01, 0.01, 0.01, 1};
const double kWarp[16] = {0.99, 0.05, 0, 0, -0.05, 0.99, 0, 0, 0, 0, 1, 0, 20, -10, 0, 1};

#define KERNEL_BENCH(name, frames, ...)                                                  \
    void BM_##name(benchmark::State& state) { Run(state, frames, [&](const KernelRegion& r) { __VA_ARGS__; }); } \
    BENCHMARK(BM_##name)->UseRealTime()->Unit(benchmark::kMillisecond)

// In place, as most steps of a render run: the destination's lines are already in cache when they
// are written, so such a pass moves two frames like the copy (a separate destination costs a third,
// read before it is written). Neutral constants keep the values from drifting into denormals.
#define IN_PLACE_BENCH(name, frames, ...)                                                                         \
    void BM_##name##InPlace(benchmark::State& state) { Run(state, frames, [&](const KernelRegion& r) { __VA_ARGS__; }, true); } \
    BENCHMARK(BM_##name##InPlace)->UseRealTime()->Unit(benchmark::kMillisecond)

const float kOne[4] = {1, 1, 1, 1}, kZero[4] = {0, 0, 0, 0};
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The reference: rows copied with memcpy, split among the same threads.
KERNEL_BENCH(PlainCopy, 2, Imaging::ParallelRows(r.y0, r.y1, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) std::memcpy(r.destination->Row(y), r.source->Row(y), size_t{kW} * 16);
}));
KERNEL_BENCH(CopyBuffer, 2, CpuRender::CopyBuffer(r, false));
KERNEL_BENCH(MulVec, 2, CpuRender::MulVec(r, kGain));
KERNEL_BENCH(AddVec, 2, CpuRender::AddVec(r, kOffset));
KERNEL_BENCH(MulAddVec, 2, CpuRender::MulAddVec(r, kGain, kOffset));
KERNEL_BENCH(Saturate, 2, CpuRender::Saturate(r, 0.0f, 1.0f));
KERNEL_BENCH(MulMatLevel3, 2, CpuKernels k; k.cpuLevel = 3; CpuRender::MulMat(k, r, kMat));
KERNEL_BENCH(MulMatLevel1, 2, CpuKernels k; k.cpuLevel = 1; CpuRender::MulMat(k, r, kMat));
KERNEL_BENCH(DotProductLevel3, 2, CpuKernels k; k.cpuLevel = 3; CpuRender::DotProduct(k, r, kGain));
KERNEL_BENCH(DotProductLevel1, 2, CpuKernels k; k.cpuLevel = 1; CpuRender::DotProduct(k, r, kGain));
KERNEL_BENCH(ASC_Sat, 2, CpuRender::ASC_Sat(r, 1.2, 0.2126, 0.7152, 0.0722));
KERNEL_BENCH(MulAddBuffer, 3, CpuRender::MulAddBuffer(r, kGain, F().b, kOffset));
KERNEL_BENCH(MulAddBlendBuffer, 4, CpuRender::MulAddBlendBuffer(r, nullptr, &F().b, &F().c, kT, kGain));
IN_PLACE_BENCH(MulVec, 2, CpuRender::MulVec(r, kOne));
IN_PLACE_BENCH(AddVec, 2, CpuRender::AddVec(r, kZero));
IN_PLACE_BENCH(MulAddVec, 2, CpuRender::MulAddVec(r, kOne, kZero));
IN_PLACE_BENCH(MulMat, 2, CpuKernels k; k.cpuLevel = 3; CpuRender::MulMat(k, r, kIdentity));
IN_PLACE_BENCH(ASC_Sat, 2, CpuRender::ASC_Sat(r, 1.0, 0.2126, 0.7152, 0.0722));
IN_PLACE_BENCH(MulAddBlendBuffer, 4, CpuRender::MulAddBlendBuffer(r, nullptr, &F().b, &F().c, kZero, kZero));
KERNEL_BENCH(PowVec, 2, CpuRender::PowVec(r, kExp));
KERNEL_BENCH(Contrast, 2, CpuRender::Contrast(r, kExp, 0.18f, 0.5f));
KERNEL_BENCH(Diffusion, 3, CpuRender::Diffusion(r, F().b, 0.5f, 0.4f, 0.2f, kGain));
KERNEL_BENCH(Swizzle, 2, CpuRender::Swizzle(r, 2));
KERNEL_BENCH(ConvertToInt8RGBA, 1.25, {
    BufferDesc d;
    d.format = 1;
    d.pixels = F().frame8.data();
    d.width = kW;
    d.height = kH;
    d.stride = kW;
    CpuRender::ConvertToInt(r, d, 0, 0);
});
KERNEL_BENCH(ConvertToInt16RGB, 1.375, {
    BufferDesc d;
    d.format = 4;
    d.pixels = F().frame16.data();
    d.width = kW;
    d.height = kH;
    d.stride = kW;
    CpuRender::ConvertToInt(r, d, 0, 0);
});
KERNEL_BENCH(Flip, 2, CpuRender::Flip(r, kW, kH));
KERNEL_BENCH(SpatialTransform, 2, CpuRender::SpatialTransform(r, kWarp, kW, kH));
KERNEL_BENCH(Resize, 1.25, CpuRender::Resize(*r.source, {0, 0, kW, kH}, *r.destination, {0, 0, kW / 2, kH / 2}));
KERNEL_BENCH(SquareFilterR2, 2, CpuRender::SquareFilter(r, 2));
KERNEL_BENCH(GaussianShortX, 2, CpuRender::RecursiveGaussianX(r, 1.5));
KERNEL_BENCH(GaussianShortY, 2, CpuRender::RecursiveGaussianY(r, 1.5));
KERNEL_BENCH(RecursiveGaussianX, 2, CpuRender::RecursiveGaussianX(r, 12.0));
KERNEL_BENCH(RecursiveGaussianY, 2, CpuRender::RecursiveGaussianY(r, 12.0));
KERNEL_BENCH(BlurVecX, 2, const float s[4] = {2, 3, 4, 1}; CpuRender::BlurVecX(r, s));
KERNEL_BENCH(BlurVecY, 2, const float s[4] = {2, 3, 4, 1}; CpuRender::BlurVecY(r, s));
KERNEL_BENCH(BlurAlphaX, 2, CpuRender::BlurAlphaX(r, 5.0f));
KERNEL_BENCH(BlurAlphaY, 2, CpuRender::BlurAlphaY(r, 5.0f));
KERNEL_BENCH(DownsampleX, 1.5, KernelRegion h = r; h.x1 = kW / 2; CpuRender::DownsampleX(h, 2, 4));
KERNEL_BENCH(DownsampleY, 1.5, KernelRegion h = r; h.y1 = kH / 2; CpuRender::DownsampleY(h, 2, 4));

}  // namespace

BENCHMARK_MAIN();
