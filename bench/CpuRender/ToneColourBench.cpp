// The tone, colour and mask passes with powers, exponentials or logarithms, on the UHD image of
// BenchImages, all threads; compare with BM_Copy (TransferBench.cpp).
#include <benchmark/benchmark.h>

#include <vector>

#include "CpuRender/CpuColor.h"
#include "CpuRender/CpuMask.h"
#include "CpuRender/CpuTone.h"
#include "bench/CpuRender/BenchImages.h"

namespace {

// Holds three identical linear ramp tables of 262144 entries, entry i being i/(n-1)*0.9, so entry
// 0 is 0 and the last is 0.9, with curve pointing into them.
struct Tables {
    std::vector<float> t[3];
    CurveLookup curve;
    Tables() {
        const int n = 262144;
        for (auto& table : t) {
            table.resize(n);
            for (int i = 0; i < n; ++i) table[static_cast<size_t>(i)] = static_cast<float>(i) / (n - 1) * 0.9f;
        }
        // curve keeps raw pointers into the vectors, so they stay valid only while t is neither
        // resized nor destroyed.
        for (int c = 0; c < 3; ++c) curve.tables[c] = t[c].data();
        curve.entryCount = n;
        curve.power = 2.2f;
    }
};

void BM_CurveLUT(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    // As a function-local static, the roughly 3 MB of tables is built on the first call, before
    // the timing loop, and kept for later runs; the vignette benchmark builds its own separate
    // instance.
    static const Tables tables;
    for (auto _ : state) CurveLUT(im.Region(), tables.curve);
    // Credits two full frames per iteration, 3840*2160*16*2 bytes or about 265 MB, the same count
    // BM_Copy uses, so the rates compare directly.
    im.Count(state);
}

void BM_CurveLUTVignette(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    static const Tables tables;
    CurveSpot spot;
    spot.centreX = 1900;
    spot.centreY = 1000;
    // A radius of 1500 around a point near the frame's centre leaves the corners outside the spot.
    spot.radius = 1500;
    spot.feather = 0.6f;
    spot.midpoint = 0.4f;
    for (auto _ : state) CurveLUTVignette(im.Region(), tables.curve, spot);
    im.Count(state);
}

void BM_AutoShoulder(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    for (auto _ : state) AutoShoulder(im.Region(), 0.8f, nullptr);
    im.Count(state);
}

void BM_LiftGammaGain(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    LiftGammaGainParams p;
    // Fields not set here keep the defaults of LiftGammaGainParams.
    p.lift[0] = 1.05f;
    p.gamma[1] = 1.2f;
    p.encodingGamma = 2.2f;
    for (auto _ : state) LiftGammaGain(im.Region(), false, p);
    im.Count(state);
}

void BM_LiftGammaGain2(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    LiftGammaGainParams p;
    p.gamma[0] = 1.3f;
    p.gamma[1] = 0.8f;
    p.encodingGamma = 2.2f;
    for (auto _ : state) LiftGammaGain2(im.Region(), p);
    im.Count(state);
}

void BM_Crush(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    const float offset[4] = {-0.02f, -0.02f, -0.02f, 0.0f};
    for (auto _ : state) Crush(im.Region(), offset, 1.8f);
    im.Count(state);
}

void BM_EllipseMask(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    MaskShape s;
    s.p1x = 1920;
    s.p1y = 300;
    s.p2x = 1920;
    s.p2y = 1800;
    s.halfWidth = 1200;
    s.featherSize = 0.4;
    // An ellipse with a vertical axis from (1920, 300) to (1920, 1800) and a half-width of 1200
    // covers most of the frame.
    for (auto _ : state) EllipseMask(im.Region(), nullptr, s, MaskMode::kScale, 1.0f);
    im.Count(state);
}

}  // namespace

// Real time is reported because the passes spread over all threads, and the main thread's
// processor time alone would undercount them.
BENCHMARK(BM_CurveLUT)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveLUTVignette)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoShoulder)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiftGammaGain)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiftGammaGain2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crush)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EllipseMask)->UseRealTime()->Unit(benchmark::kMillisecond);
