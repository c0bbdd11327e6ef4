// A ten-tool look rendered through the engine's RenderFrame onto a 3840 x 2160 host frame, 8-bit
// RGBA and float RGBA: the time per frame a host sees (look applied, source in, chain, result out).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "engine/RenderEngine.h"
#include "lookfiles/PresetFile.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;
constexpr int kPluginFlags = 0x531;

std::vector<uint8_t> TenToolLook() {
    Pipeline& pipeline = Pipeline::Instance();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        for (ToolId id : {'inga', 'expo', 'dens', 'cont', 'satu', 'lggn', 'wmcl', 'blby', 'vign', 'ouga'}) {
            Pipeline::ToolBase* tool = CreateTool(id);
            if (id == 'dens') tool->values[1] = 0.5;
            pipeline.AppendTool(tool);
        }
        pipeline.lookStrength = 0.8;
    }
    LookPreset::PresetFile file;
    const int32_t size = file.SaveSize(29, nullptr, nullptr, nullptr, nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.Save(XFileSpec(bytes.data(), static_cast<uint32_t>(size)), 29, nullptr, nullptr, nullptr, nullptr, 0);
    return bytes;
}

void RenderFrame4K(benchmark::State& state) {
    const int32_t format = static_cast<int32_t>(state.range(0));
    RenderEngine engine;
    const std::vector<uint8_t> look = TenToolLook();
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * BytesPerPixel(format);
    std::vector<uint8_t> src(bytes), dst(bytes);
    for (size_t i = 0; i < bytes; ++i) src[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    if (format == kFormatRGBAFloat) {
        auto* f = reinterpret_cast<float*>(src.data());
        for (size_t i = 0; i < bytes / 4; ++i) f[i] = static_cast<float>(i % 1021) / 1020.0f;
    }
    BufferDesc s, d;
    s.format = d.format = format;
    s.pixels = src.data();
    d.pixels = dst.data();
    s.width = d.width = s.stride = d.stride = kWidth;
    s.height = d.height = kHeight;
    int frame = 0;
    for (auto _ : state) {
        const int result = engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), kPluginFlags, frame++);
        if (result != 0) state.SkipWithError("RenderFrame failed");
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes) * 2);
}

}  // namespace

BENCHMARK(RenderFrame4K)->Arg(kFormatRGBA8)->Arg(kFormatRGBAFloat)->ArgName("format")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
