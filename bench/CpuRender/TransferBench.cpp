// The power, exponential and logarithm passes beside a plain copy of the same UHD float image, all
// threads. Target: each pass at 40 % or more of the copy's rate (bytes processed per second). The
// transfers on the quick road beside the exact power.
#include <benchmark/benchmark.h>

#include <cstring>

#include "CpuRender/CpuIO.h"
#include "bench/CpuRender/BenchImages.h"

namespace {

void BM_Copy(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    for (auto _ : state) {
        // Each thread copies its own band of rows, width*16 bytes a row (four 4-byte floats a
        // pixel), for example 61440 bytes at 3840 pixels.
        Imaging::ParallelRows(0, im.src.height, [&](int b, int e) {
            for (int y = b; y < e; ++y) std::memcpy(im.dst.Row(y), im.src.Row(y), static_cast<size_t>(im.src.width) * 16);
        });
        // Stops the compiler from discarding copies whose results are never read.
        benchmark::ClobberMemory();
    }
    im.Count(state);
}

// Argument: 0 the quick road, 1 the exact power.
TransferRoad Road(const benchmark::State& state) { return state.range(0) ? TransferRoad::Exact : TransferRoad::Quick; }

void BM_ToLinearGamma(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    // A default VideoEncoding: neither srgb nor any of the steps is set here.
    const VideoEncoding enc;
    // Road(state) picks the quick or the exact transfer from the benchmark's argument, so one
    // function times both roads.
    for (auto _ : state) ToLinear(im.Region(), enc, Road(state));
    im.Count(state);
}

void BM_FromLinearGamma(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    const VideoEncoding enc;
    for (auto _ : state) FromLinear(im.Region(), enc, Road(state));
    im.Count(state);
}

void BM_ToLinearSrgb(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    VideoEncoding enc;
    enc.srgb = true;
    for (auto _ : state) ToLinear(im.Region(), enc, Road(state));
    im.Count(state);
}

void BM_FromLinearSrgb(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    VideoEncoding enc;
    enc.srgb = true;
    for (auto _ : state) FromLinear(im.Region(), enc, Road(state));
    im.Count(state);
}

// Sets setup and all the stretch, roll and boost fields at once so that every step of ToLinear
// runs. No road is passed, so ToLinear's default road applies.
void BM_ToLinearEveryStep(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    VideoEncoding enc;
    enc.setup = true;
    enc.stretchBreak = 0.1f;
    enc.blackStretch = 0.3f;
    enc.highlightRoll = 0.3f;
    enc.boostPoint = 0.8f;
    enc.whiteBoost = 0.2f;
    for (auto _ : state) ToLinear(im.Region(), enc);
    im.Count(state);
}

void BM_CineonOutput(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    // A fresh value-initialized CineonLog is passed on each iteration.
    for (auto _ : state) CineonOutput(im.Region(), CineonLog{});
    im.Count(state);
}

void BM_CineonInput(benchmark::State& state) {
    BenchImages& im = BenchImages::Get();
    for (auto _ : state) CineonInput(im.Region(), CineonLog{});
    im.Count(state);
}

}  // namespace

BENCHMARK(BM_Copy)->UseRealTime()->Unit(benchmark::kMillisecond);
// Each transfer runs twice, as exact:0 (the quick road) and exact:1 (the exact power), so the two
// roads appear side by side against BM_Copy.
BENCHMARK(BM_ToLinearGamma)->Arg(0)->Arg(1)->ArgName("exact")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromLinearGamma)->Arg(0)->Arg(1)->ArgName("exact")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToLinearSrgb)->Arg(0)->Arg(1)->ArgName("exact")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromLinearSrgb)->Arg(0)->Arg(1)->ArgName("exact")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToLinearEveryStep)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CineonOutput)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CineonInput)->UseRealTime()->Unit(benchmark::kMillisecond);
// Supplies main for this benchmark binary: it parses the benchmark flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
