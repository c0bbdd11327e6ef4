// The look library's column on the processor, with a render thread beside the user interface as in
// the editor: (1) start-up to every thumbnail of a 100-look library drawn, the timer ticking every
// 20 ms and the tray asking for one thumbnail a tick; (2) a key answered (handled and the window
// repainted) while thumbnails render. Target for (2): within 50 ms, every time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/HundredLooks.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"
#include "platform/window/HeadlessWindow.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/PresetTray.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Twirly.h"
#include "ui/toolkit/WindowContext.h"
#include "ui/tools/ToolFactory.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program's window, and one tall enough that every folder of the library is in view once open.
constexpr int kWindowWidth = 1200, kWindowHeight = 760, kTallHeight = 4400;

// The thumbnail pass on its own thread, woken by the Pipeline's thumbnail requests.
class ThumbnailThread {
public:
    explicit ThumbnailThread(Pipeline& pipeline) : pipeline_(pipeline) {
        pipeline_.SetRenderRequestHook([this](uint32_t kind, int32_t) {
            if (kind != 6) return;
            std::lock_guard hold(m_);
            requested_ = true;
            wake_.notify_one();
        });
        thread_ = std::thread([this] {
            for (;;) {
                {
                    std::unique_lock hold(m_);
                    wake_.wait(hold, [&] { return requested_ || stop_; });
                    if (stop_) return;
                    requested_ = false;
                    busy_ = true;
                }
                pipeline_.RunThumbnails();
                std::lock_guard hold(m_);
                busy_ = false;
            }
        });
    }
    ~ThumbnailThread() {
        {
            std::lock_guard hold(m_);
            stop_ = true;
            wake_.notify_one();
        }
        thread_.join();
        pipeline_.SetRenderRequestHook({});
    }

    // No request waiting and no pass running.
    bool Idle() {
        std::lock_guard hold(m_);
        return !requested_ && !busy_;
    }

private:
    Pipeline& pipeline_;
    std::mutex m_;
    std::condition_variable wake_;
    bool requested_ = false, stop_ = false, busy_ = false;
    std::thread thread_;
};

struct Editor {
    fs::path root = MakeHundredLookLibrary();
    Pipeline pipeline;
    int height;
    Platform::HeadlessWindow window;
    WindowContext context{&window};
    PanelToolMaker tools;
    std::unique_ptr<MainPanel> panel;

    explicit Editor(int windowHeight) : height(windowHeight), window(kWindowWidth, windowHeight) {
        InitBlendTable();
        pipeline.SetRenderMethod(1, false);
        EnsureBackBuffer(kWindowWidth, height);
        EnsureScratchBuffer(200, 100);
        SampleImage::Instance().SetProgramFolder(root.string());
        SampleImage::Instance().Load(false);
        PresetList::Instance().InitFolders(root.string(), {});
    }
    ~Editor() {
        if (panel) panel->DetachWindowContext();
        panel.reset();
        PresetList::Instance().Clear();
        pipeline.RunThumbnails();
        FreeBackBuffer();
        FreeScratchBuffer();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Start-up's library step and the main panel, every folder opened.
    void Start() {
        if (panel) panel->DetachWindowContext();
        panel.reset();
        PresetList::Instance().Reload();
        panel = std::make_unique<MainPanel>(Rect{0, 0, kWindowWidth, height}, tools, &pipeline);
        panel->AttachWindowContext(&context);
        PresetTray& tray = *panel->GetLookPane()->GetPresetTray();
        for (int c = 1; c <= PresetList::Instance().GetCategoryCount(); ++c)
            if (Twirly* triangle = tray.Directory()->List(c)->Triangle()) triangle->SetOpen(true);
        tray.Reload();
    }
    // One timer tick of the view: the tree's animations, its repaint, the hover poll.
    void Tick() {
        panel->TickTree();
        panel->UpdateTree();
        panel->OnMouseHover(900, 300, {});
    }
    bool AllDrawn(ThumbnailThread& thread) {
        if (!thread.Idle()) return false;
        PresetList& library = PresetList::Instance();
        CriticalSectionLock hold(pipeline.thumbnailPassLock);
        for (int c = 0; c <= library.GetCategoryCount(); ++c)
            for (int i = 0; i < library.GetCategory(c)->GetLookCount(); ++i) {
                const SampleLook::Builder* look = library.GetSampleLook(c, i);
                // Requested, rendered and its flag taken by the tray, which then repainted it.
                if (look->pending || look->thumbnailDone) return false;
            }
        return true;
    }
};

void BM_StartUpToAllThumbnailsDrawn(benchmark::State& state) {
    Editor editor(kTallHeight);
    int ticks = 0;
    for (auto _ : state) {
        ThumbnailThread thread(editor.pipeline);
        const auto start = Clock::now();
        editor.Start();
        auto next = start;
        for (ticks = 0; !editor.AllDrawn(thread) && ticks < 2000; ++ticks) {
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
            editor.Tick();
        }
        // The last repaint of the items whose flags were taken.
        editor.panel->UpdateTree();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_StartUpToAllThumbnailsDrawn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The zoom keys on the Look tab while the render thread works through every thumbnail at once.
void BM_KeyAnsweredWhileThumbnailsRender(benchmark::State& state) {
    Editor editor(kWindowHeight);
    editor.Start();
    ThumbnailThread thread(editor.pipeline);
    PresetList& library = PresetList::Instance();
    std::vector<double> latencies;
    bool up = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Keep the pass busy: every look pending and queued.
        if (latencies.size() % 20 == 0) {
            library.RefreshThumbnails();
            for (int c = 0; c <= library.GetCategoryCount(); ++c)
                for (int i = 0; i < library.GetCategory(c)->GetLookCount(); ++i) library.GetSampleLook(c, i)->RequestThumbnail();
        }
        editor.panel->OnMouseHover(900, 300, {});
        state.ResumeTiming();
        const auto start = Clock::now();
        editor.panel->OnKeyDown(up ? '.' : ',', {});
        editor.panel->OnKeyUp(up ? '.' : ',', {});
        editor.panel->UpdateTree();
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        up = !up;
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["median_ms"] = latencies[latencies.size() / 2];
        state.counters["max_ms"] = latencies.back();
    }
}
BENCHMARK(BM_KeyAnsweredWhileThumbnailsRender)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
