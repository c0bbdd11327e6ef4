// Looks rendered through the engine's RenderFrame as a host renders them: source in, chain, result
// out. Beside each, ten parallel copies of the same frame in the same run, the memory traffic a
// fused chain should not exceed; renders with 16 busy threads beside them, as on a host that runs
// its own work; and the engine's peak memory beyond the host's buffers.
//
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <fstream>
#include <map>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GradingTools.h"
#include "SideBySide.h"
#include "HostFrames.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/IOBase.h"
#include "core/tools/ToolCatalogue.h"
#include "engine/RenderEngine.h"
#include "lookfiles/PresetFile.h"
#include "platform/imaging/ParallelRows.h"

namespace {

constexpr int kPluginFlags = 0x531;

// Point tools, a vignette and the two whole-image tools a look most often holds.
const std::vector<GradingTool> kWholeImageLook = {
    {'expo', {0.5}},
    {'cont', {0.3, 0.18, 0.2}},
    {'satu', {80, 0, 0.3086, 0.6094, 0.082}},
    {'vign', {0, 0, 0.8, 0.4, 0.5, 60, 0, 0, 0, 0}},
    {'diff', {10, 3, 50, 0, 0, 0, 1, 1, 1}},
    {'fgrn', {1, 40, 30, 0.1, 40, 0.9, 20, 50, 80, 1, 0.9, 0.8, 0}},
};

// Video input at gamma 2.2, `tools` chain tools (the grading tools, repeated; -1: the whole-image
// look), video output at gamma 2.2: the look saved as the engine reads it.
std::vector<uint8_t> Look(int tools) {
    Pipeline& pipeline = Pipeline::Instance();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        auto* input = static_cast<PipelineScope::IOBase*>(CreateTool('vidi'));
        auto* output = static_cast<PipelineScope::IOBase*>(CreateTool('vido'));
        input->values[1] = 0;  // gamma 2.2 instead of sRGB
        output->values[8] = 0;
        pipeline.SetInputTool(input);
        pipeline.SetOutputTool(output);
        const int count = tools < 0 ? static_cast<int>(kWholeImageLook.size()) : tools;
        for (int i = 0; i < count; ++i) {
            const GradingTool& t = tools < 0 ? kWholeImageLook[static_cast<size_t>(i)] : kGradingTools[i % std::size(kGradingTools)];
            Pipeline::ToolBase* tool = CreateTool(t.id);
            tool->values = t.values;
            pipeline.AppendTool(tool);
        }
    }
    LookPreset::PresetFile file;
    const int32_t size = file.SaveSize(29, nullptr, nullptr, nullptr, nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.Save(XFileSpec(bytes.data(), static_cast<uint32_t>(size)), 29, nullptr, nullptr, nullptr, nullptr, 0);
    return bytes;
}

// Threads spinning on their own work for as long as the object lives.
struct BusyThreads {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    explicit BusyThreads(int count) {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this] {
                volatile double x = 1.0;
                while (!stop.load(std::memory_order_relaxed)) x = x * 1.0000001 + 1e-9;
            });
    }
    ~BusyThreads() {
        stop = true;
        for (std::thread& t : threads) t.join();
    }
};

// Arguments: format, width, height, threads (0: all), busy threads beside, chain tools.
void RenderFrameTo(benchmark::State& state, bool largePages) {
    const int32_t format = static_cast<int32_t>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    // The run time's own count, as a host's OMP_NUM_THREADS sets it (a forced count would lift the
    // minimum work per thread).
    const int defaultThreads = omp_get_max_threads();
    if (state.range(3) > 0) omp_set_num_threads(static_cast<int>(state.range(3)));
    RenderEngine engine;
    const std::vector<uint8_t> look = Look(static_cast<int>(state.range(5)));
    HostFrames host(format, width, height, largePages);
    BusyThreads busy(static_cast<int>(state.range(4)));
    int frame = 0;
    // The first frame sizes the engine's buffers and touches the host's: not a steady frame.
    if (engine.RenderFrame(&host.s, &host.d, look.data(), static_cast<int>(look.size()), kPluginFlags, frame++) != 0)
        state.SkipWithError("RenderFrame failed");
    for (auto _ : state) {
        const int result = engine.RenderFrame(&host.s, &host.d, look.data(), static_cast<int>(look.size()), kPluginFlags, frame++);
        if (result != 0) state.SkipWithError("RenderFrame failed");
        benchmark::DoNotOptimize(host.d.pixels);
    }
    omp_set_num_threads(defaultThreads);
    state.SetItemsProcessed(state.iterations() * width * height);
}

void RenderFrame(benchmark::State& state) { RenderFrameTo(state, false); }
// The work images of a whole-image look lie in the destination frame, and a column walk over small
// pages misses the translation caches on every row: the same render into a frame on large pages.
void RenderFrameLargePages(benchmark::State& state) { RenderFrameTo(state, true); }

// Parallel copies of the host frame (the fourth argument, ten when absent), source to destination
// and back.
void TenCopies(benchmark::State& state) {
    const int32_t format = static_cast<int32_t>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    const int copies = state.range(3) > 0 ? static_cast<int>(state.range(3)) : 10;
    HostFrames host(format, width, height);
    const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel(format);
    for (auto _ : state) {
        for (int i = 0; i < copies; ++i) {
            uint8_t* from = i % 2 ? host.dst.data() : host.src.data();
            uint8_t* to = i % 2 ? host.src.data() : host.dst.data();
            Imaging::ParallelRows(0, height, [&](int y0, int y1) {
                std::memcpy(to + y0 * rowBytes, from + y0 * rowBytes, (y1 - y0) * rowBytes);
            });
        }
        benchmark::DoNotOptimize(host.dst.data());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return 0;
}

// The engine's peak resident memory beyond the host's two frames, in float frames of this size.
void PeakMemory(benchmark::State& state) {
    const int32_t format = static_cast<int32_t>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    HostFrames host(format, width, height);
    std::memset(host.dst.data(), 0, host.dst.size());
    // The process's peak starts again from what it holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKilobytes("VmRSS:");
    RenderEngine engine;
    const std::vector<uint8_t> look = Look(static_cast<int>(state.range(3)));
    int frame = 0;
    for (auto _ : state)
        engine.RenderFrame(&host.s, &host.d, look.data(), static_cast<int>(look.size()), kPluginFlags, frame++);
    const double floatFrame = static_cast<double>(width) * height * 16 / 1024;
    state.counters["engine_peak_float_frames"] = (StatusKilobytes("VmHWM:") - before) / floatFrame;
}

constexpr std::pair<int, int> kSizes[] = {{960, 540}, {1280, 720}, {1920, 1080}, {3840, 2160}, {7680, 4320}};

// Ten point tools (and the input and output transfers) at every size, one and ten parallel copies of
// the same frame beside them.
// Resident kilobytes by what holds them: the run-time libraries the graphics context loads (the
// software rasterizer's compiler above all), the heap and anonymous maps, and the rest.
std::map<std::string, long> ResidentByMapping() {
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> kb;
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            kb[name] += std::stol(line.substr(4));
            continue;
        }
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.find('-') < space) {
            // A mapping's first line: address range, permissions, offset, device, inode, path.
            const size_t path = line.find_first_of("/[", space);
            name = path == std::string::npos ? "anonymous" : line.substr(path);
            if (name.find("LLVM") != std::string::npos) name = "LLVM";
            else if (name.rfind('/') != std::string::npos) name = name.substr(name.rfind('/') + 1);
        }
    }
    return kb;
}

// The engine's start-up, as InitRenderer runs it, and what its memory holds; each repetition is a
// fresh engine in the same process (run alone, --benchmark_filter=InitMemory, for the first).
void InitMemory(benchmark::State& state) {
    for (auto _ : state) {
        const std::map<std::string, long> before = ResidentByMapping();
        const long rssBefore = StatusKilobytes("VmRSS:");
        RenderEngine engine;
        if (engine.Init(static_cast<int>(state.range(0))) != 0) state.SkipWithError("Init failed");
        state.PauseTiming();
        state.counters["init_MB"] = (StatusKilobytes("VmRSS:") - rssBefore) / 1024.0;
        std::map<std::string, long> grown;
        for (const auto& [name, kb] : ResidentByMapping()) {
            const auto old = before.find(name);
            const long growth = kb - (old == before.end() ? 0 : old->second);
            if (growth > 1024) grown[name] = growth;
        }
        for (const auto& [name, kb] : grown) state.counters["MB " + name] = kb / 1024.0;
        engine.Exit(true);
        state.ResumeTiming();
    }
}

// A RenderFrame of the look onto host frames of its own.
struct FrameRender {
    RenderEngine& engine;
    HostFrames host;
    std::vector<uint8_t> look;
    int frame = 0;
    FrameRender(RenderEngine& e, int32_t format, int width, int height, int tools)
        : engine(e), host(format, width, height), look(Look(tools)) {}
    void operator()() {
        if (engine.RenderFrame(&host.s, &host.d, look.data(), static_cast<int>(look.size()), kPluginFlags, frame++) != 0)
            std::abort();
        benchmark::DoNotOptimize(host.d.pixels);
    }
};

// One parallel copy of the host's source frame into its destination.
void CopyFrame(HostFrames& host) {
    const size_t rowBytes = static_cast<size_t>(host.s.width) * BytesPerPixel(host.s.format);
    auto* from = static_cast<const uint8_t*>(host.s.pixels);
    auto* to = static_cast<uint8_t*>(host.d.pixels);
    Imaging::ParallelRows(0, host.s.height, [&](int y0, int y1) {
        std::memcpy(to + y0 * rowBytes, from + y0 * rowBytes, (y1 - y0) * rowBytes);
    });
    benchmark::DoNotOptimize(to);
}

// Ten point tools on small frames against 1920 x 1080, float: 960 x 540 at most 0.3 of its time,
// 1280 x 720 at most 0.5.
void SmallFramesBeside1080(benchmark::State& state) {
    RenderEngine engine;
    FrameRender full(engine, kFormatRGBAFloat, 1920, 1080, 10), quarter(engine, kFormatRGBAFloat, 960, 540, 10),
        hd(engine, kFormatRGBAFloat, 1280, 720, 10);
    SideBySide(state, {{"1920x1080", std::ref(full)}, {"960x540", std::ref(quarter)}, {"1280x720", std::ref(hd)}}, 15, 20);
}

// A look (tools, or -1: the reference chain) on a float frame beside one parallel copy of it.
void RenderBesideCopy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    RenderEngine engine;
    FrameRender render(engine, kFormatRGBAFloat, width, height, static_cast<int>(state.range(2)));
    HostFrames copy(kFormatRGBAFloat, width, height);
    SideBySide(state, {{"copy", [&] { CopyFrame(copy); }}, {"RenderFrame", std::ref(render)}}, 15, 3);
}

void Sizes(benchmark::internal::Benchmark* b, bool withThreads) {
    for (int64_t format : {kFormatRGBA8, kFormatRGBAFloat})
        for (auto [w, h] : kSizes) {
            if (withThreads) {
                b->Args({format, w, h, 0, 0, 10});
            } else {
                b->Args({format, w, h, 1});
                b->Args({format, w, h, 10});
            }
        }
}

}  // namespace

BENCHMARK(TenCopies)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false); })->ArgNames({"format", "w", "h", "copies"})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderFrame)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); })
    ->ArgNames({"format", "w", "h", "threads", "busy", "tools"})->Unit(benchmark::kMillisecond)->UseRealTime();
// Steady under load: 1920 x 1080 beside 16 busy threads on one and eight threads, and a 30-tool look
// on a small frame.
BENCHMARK(RenderFrame)
    ->Args({kFormatRGBAFloat, 1920, 1080, 1, 16, 8})
    ->Args({kFormatRGBAFloat, 1920, 1080, 8, 16, 8})
    ->Args({kFormatRGBAFloat, 256, 256, 1, 0, 30})
    ->Args({kFormatRGBAFloat, 256, 256, 8, 0, 30})
    ->Args({kFormatRGBAFloat, 256, 256, 1, 16, 30})
    ->Args({kFormatRGBAFloat, 256, 256, 8, 16, 30})
    ->ArgNames({"format", "w", "h", "threads", "busy", "tools"})
    ->Repetitions(5)->ReportAggregatesOnly(false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InitMemory)->Arg(0)->Arg(1)->ArgNames({"flags"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The whole-image look (tools -1) at 4K float beside one parallel copy of the frame.
BENCHMARK(TenCopies)->Args({kFormatRGBAFloat, 3840, 2160, 1})->ArgNames({"format", "w", "h", "copies"})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderFrame)->Args({kFormatRGBAFloat, 3840, 2160, 0, 0, -1})
    ->ArgNames({"format", "w", "h", "threads", "busy", "tools"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderFrameLargePages)->Args({kFormatRGBAFloat, 3840, 2160, 0, 0, -1})
    ->ArgNames({"format", "w", "h", "threads", "busy", "tools"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PeakMemory)->Args({kFormatRGBAFloat, 3840, 2160, 8})->Args({kFormatRGBA8, 3840, 2160, 8})
    ->Args({kFormatRGBAFloat, 3840, 2160, -1})
    ->ArgNames({"format", "w", "h", "tools"})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(SmallFramesBeside1080)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Ten point tools at 4K and 8K, and the reference chain at 4K.
BENCHMARK(RenderBesideCopy)->Args({3840, 2160, 10})->Args({7680, 4320, 10})->Args({3840, 2160, -1})
    ->ArgNames({"w", "h", "tools"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
