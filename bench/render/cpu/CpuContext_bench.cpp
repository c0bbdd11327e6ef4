// A UHD host frame through the CPU context: load into the float image and write back out, for the
// common frame formats, all threads. Bytes counted are those of the host frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/imaging/BufferDesc.h"
#include "render/cpu/CpuContext.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

BufferDesc Frame(std::vector<uint8_t>& mem, int format) {
    mem.assign(static_cast<size_t>(kWidth) * kHeight * BytesPerPixel(format), 0x40);
    BufferDesc d;
    d.format = format;
    d.pixels = mem.data();
    d.width = kWidth;
    d.height = kHeight;
    d.stride = kWidth;
    return d;
}

void BM_Load(benchmark::State& state) {
    std::vector<uint8_t> mem;
    const BufferDesc d = Frame(mem, static_cast<int>(state.range(0)));
    CpuContext ctx;
    ctx.SetInputImage(d);  // the first load sizes the image; frames after it reuse the pixels
    for (auto _ : state) ctx.SetInputImage(d);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(mem.size()));
}

void BM_Write(benchmark::State& state) {
    std::vector<uint8_t> mem;
    const BufferDesc d = Frame(mem, static_cast<int>(state.range(0)));
    CpuContext ctx;
    ctx.SetInputImage(d);
    ctx.BeginFrame(false);
    ctx.MulScalar(1.5);  // a chain result to write, as after a render
    for (auto _ : state) ctx.GetOutputImage(d, PixelRect{0, 0, kWidth, kHeight});
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(mem.size()));
}

BENCHMARK(BM_Load)->Arg(kFormatRGBA8)->Arg(kFormatRGB16)->Arg(kFormatRGBA16)->Arg(kFormatRGBAFloat)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Arg(kFormatRGBA8)->Arg(kFormatRGB16)->Arg(kFormatRGBA16)->Arg(kFormatRGBAFloat)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
