// What closing the editor costs for the look it holds: the chain's picture and the session file it is
// saved in, for a 10-tool and a 10,000-tool look (target: the same time at any length of chain), and
// the whole close of a long chain (the session save, the panels and the chain going away) at 10,000,
// 100,000 and 200,000 tools (target: in proportion to the chain).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetList.h"
#include "platform/window/HeadlessWindow.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/WindowContext.h"
#include "ui/tools/ToolFactory.h"

namespace {

constexpr int kWindowWidth = 1200, kWindowHeight = 760;

struct Editor {
    Pipeline pipeline;
    Platform::HeadlessWindow window{kWindowWidth, kWindowHeight};
    WindowContext context{&window};
    PanelToolMaker maker;
    std::unique_ptr<MainPanel> panel;

    explicit Editor(int tools) {
        InitBlendTable();
        pipeline.SetRenderMethod(1, false);
        EnsureBackBuffer(kWindowWidth, kWindowHeight);
        EnsureScratchBuffer(200, 100);
        panel = std::make_unique<MainPanel>(Rect{0, 0, kWindowWidth, kWindowHeight}, maker, &pipeline);
        panel->AttachWindowContext(&context);
        PipelineScope::Handover look;
        look.hasChain = true;
        for (int i = 0; i < tools; ++i) look.tools.emplace_back(CreateTool(i % 2 ? 'cont' : 'expo'));
        panel->GetLookPane()->Chain()->Replace(std::move(look));
    }
    ~Editor() {
        panel->DetachWindowContext();
        panel.reset();
        FreeBackBuffer();
        FreeScratchBuffer();
    }
};

// The session save of the close: the chain's picture, then the look file with it.
void BM_SessionSaveAtClose(benchmark::State& state) {
    Editor e(static_cast<int>(state.range(0)));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rz_session_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const XFileSpec session((folder / "CurrentSession.vu5").string());
    for (auto _ : state) {
        std::unique_ptr<GenericWorld<Int8PixelARGB>> icon(e.panel->GetLookPane()->SnapshotChain(false));
        if (!PresetList::Instance().SaveLook(session, icon.get())) state.SkipWithError("the session could not be saved");
    }
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(session.path)) / 1024.0;
    std::filesystem::remove_all(folder);
}
// Run with --benchmark_enable_random_interleaving=true so the two lengths alternate.
BENCHMARK(BM_SessionSaveAtClose)
    ->Arg(10)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

// The close of an editor holding a long chain, timed from the session save to the last tool freed; the
// editor is built untimed before each run.
void BM_CloseLongChain(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rz_close_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const XFileSpec session((folder / "CurrentSession.vu5").string());
    for (auto _ : state) {
        auto e = std::make_unique<Editor>(static_cast<int>(state.range(0)));
        const auto start = std::chrono::steady_clock::now();
        {
            std::unique_ptr<GenericWorld<Int8PixelARGB>> icon(e->panel->GetLookPane()->SnapshotChain(false));
            if (!PresetList::Instance().SaveLook(session, icon.get())) state.SkipWithError("the session could not be saved");
        }
        e.reset();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CloseLongChain)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
