// The Look tab's two interactive paths on the processor, on a headless window of the program's size:
// a strength edit until the window shows the new render (a 1920 x 1080 picture, a ten-tool look),
// and a zoom or pan of a 4K picture until the window is repainted. Targets: one 60 Hz frame (16 ms)
// for the edit, half of it (8 ms) for zoom and pan, as medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GradingTools.h"
#include "app/model/Parameter.h"
#include "core/imaging/BufferDesc.h"
#include "SleepingWorkersMain.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "platform/window/HeadlessWindow.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/WindowContext.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

namespace {

constexpr int kWindowWidth = 1200, kWindowHeight = 760;

// The main panel on a headless window beside a Pipeline on the processor; render requests are
// served on the calling thread, as the render thread would serve them.
struct Editor {
    Pipeline pipeline;
    Platform::HeadlessWindow window{kWindowWidth, kWindowHeight};
    WindowContext context{&window};
    PanelToolMaker tools;
    std::unique_ptr<MainPanel> panel;
    bool renderAsked = false;

    Editor() {
        InitBlendTable();
        pipeline.SetRenderMethod(1, false);
        pipeline.SetRenderRequestHook([this](uint32_t kind, int32_t) { renderAsked = renderAsked || kind == 0; });
        EnsureBackBuffer(kWindowWidth, kWindowHeight);
        EnsureScratchBuffer(200, 100);
        panel = std::make_unique<MainPanel>(Rect{0, 0, kWindowWidth, kWindowHeight}, tools, &pipeline);
        panel->AttachWindowContext(&context);
    }
    ~Editor() {
        panel->DetachWindowContext();
        panel.reset();
        FreeBackBuffer();
        FreeScratchBuffer();
    }

    void LoadPicture(int width, int height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 251);
        BufferDesc desc;
        desc.format = kFormatBGRA8;
        desc.pixels = pixels.data();
        desc.width = width;
        desc.height = height;
        desc.stride = width;
        desc.gain = 1.0f;
        desc.channelOrder = kOrderSwapRB;
        desc.pixelAspect = 1.0f;
        desc.rangeMin = -1000.0f;
        desc.rangeMax = 1000.0f;
        pipeline.ResizeDisplayImage(width, height);
        pipeline.SetSourceImageCPU(&desc, true, true, true, false);
        pipeline.Render(false, false, nullptr);
        panel->UpdateTree();
    }
};

// state.range(0) 1: the scrubber is being dragged (the button is held), so the render is the
// interactive one; 0: a typed value, rendered at full size.
void BM_StrengthEditToRepaintedWindow(benchmark::State& state) {
    const bool interactive = state.range(0) != 0;
    Editor e;
    {
        CriticalSectionLock hold(e.pipeline.renderLock);
        for (const GradingTool& t : kGradingTools) {
            PipelineScope::ToolBase* tool = CreateTool(t.id);
            tool->values = t.values;
            e.pipeline.AppendTool(tool);
        }
    }
    e.LoadPicture(1920, 1080);
    e.panel->SetZoomFactor(1.0);
    e.panel->UpdateTree();
    Parameter* strength = e.panel->Find("Strength");
    // state.range(1) 1: only the user-interface thread's part is timed (the render runs on the
    // render thread in the program).
    const bool uiOnly = state.range(1) != 0;
    bool timing = false;
    auto edit = [&](double position) {
        strength->EditPosition(position);  // the scrubber's write
        e.panel->UpdateTree();             // the timer pass posts the record and asks for a render
        if (uiOnly && timing) state.PauseTiming();
        if (e.renderAsked) e.pipeline.Render(interactive, false, nullptr);
        if (uiOnly && timing) state.ResumeTiming();
        e.renderAsked = false;
        e.panel->UpdateTree();  // the next pass sees the result and repaints the picture
    };
    // The window's middle pixel, inside the picture, must follow the edit.
    const size_t middle = static_cast<size_t>(kWindowHeight / 2) * kWindowWidth + (kWindowWidth + 452) / 2;
    edit(0.1);
    const uint32_t before = e.window.Frame()[middle];
    edit(1.0);
    if (e.window.Frame()[middle] == before) state.SkipWithError("the window did not show the edit");
    bool low = false;
    timing = true;
    for (auto _ : state) {
        low = !low;
        edit(low ? 0.4 : 0.9);
    }
    e.panel->OnMouseUp(0, 0, 0);
}
BENCHMARK(BM_StrengthEditToRepaintedWindow)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The first scrubber of a pane's tree, depth first.
NumericScrubber* FirstScrubber(ControlPane* pane) {
    if (auto* scrubber = dynamic_cast<NumericScrubber*>(pane)) return scrubber;
    for (int i = 0; pane && i < pane->ChildCount(); ++i)
        if (NumericScrubber* found = FirstScrubber(pane->ChildAt(i))) return found;
    return nullptr;
}

// A drag of the exposure's Stops scrubber in a ten-tool look on a 1920 x 1080 picture: each
// iteration is one motion event of one pixel, the timer pass that posts it, the interactive render
// and the repaint. Every event must move the grading tool by exactly one step (none dropped, none
// applied twice). state.range(0) 1: only the user-interface thread's part is timed.
void BM_ScrubberDragToRepaintedWindow(benchmark::State& state) {
    const bool uiOnly = state.range(0) != 0;
    Editor e;
    PipelineScope::Handover look;
    look.hasChain = true;
    for (const GradingTool& t : kGradingTools) {
        PipelineScope::ToolBase* tool = CreateTool(t.id);
        tool->values = t.values;
        look.tools.emplace_back(tool);
    }
    e.LoadPicture(1920, 1080);
    e.panel->SetZoomFactor(1.0);
    e.panel->GetLookPane()->Chain()->Replace(std::move(look));
    e.panel->GetLookPane()->SelectToolAt(0);
    e.panel->UpdateTree();
    NumericScrubber* scrubber = FirstScrubber(e.panel->ActiveEditPanel());
    if (!scrubber) {
        state.SkipWithError("the exposure panel has no scrubber");
        return;
    }
    Rect r;
    scrubber->GetWindowRect(r);
    int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    ModifierKeys keys;
    e.panel->OnMouseDown(x, y, keys, false, 0);
    int steps = 0, wrong = 0, direction = 1;
    double expected = 0.5;
    for (auto _ : state) {
        // Stay inside the range: turn round every 40 steps.
        if (++steps % 40 == 0) direction = -direction;
        x += direction;
        e.panel->OnMouseMove(x, y, static_cast<float>(direction), 0.0f, keys, 0);
        e.panel->UpdateTree();
        if (uiOnly) state.PauseTiming();
        if (e.renderAsked) e.pipeline.Render(true, false, nullptr);
        e.renderAsked = false;
        expected += 0.1 * direction;
        double value;
        {
            CriticalSectionLock hold(e.pipeline.renderLock);
            value = e.pipeline.ToolAt(0)->values[0];
        }
        wrong += std::abs(value - expected) > 1e-9;
        expected = value;
        if (uiOnly) state.ResumeTiming();
        e.panel->UpdateTree();
    }
    e.panel->OnMouseUp(x, y, 0);
    state.counters["wrong_steps"] = wrong;
    if (wrong) state.SkipWithError("a motion event was dropped or applied twice");
}
BENCHMARK(BM_ScrubberDragToRepaintedWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Zoom4K(benchmark::State& state) {
    Editor e;
    e.LoadPicture(3840, 2160);
    bool in = false;
    for (auto _ : state) {
        in = !in;
        e.panel->SetZoomFactor(in ? 1.25 : 1.0);
        e.panel->UpdateTree();  // publishes "Zoom": the image resizes and the area repaints
    }
}
BENCHMARK(BM_Zoom4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Pan4K(benchmark::State& state) {
    Editor e;
    e.LoadPicture(3840, 2160);
    e.panel->SetZoomFactor(1.0);
    e.panel->UpdateTree();
    ScrollPane* area = e.panel->GetLookPane()->ImageArea();
    int step = 40;
    for (auto _ : state) {
        if (area->ScrollX() + step > area->MaxScrollX() || area->ScrollX() + step < 0) step = -step;
        area->ScrollBy(step, step / 2);  // a drag step repaints the area at once
    }
}
BENCHMARK(BM_Pan4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The program lets the render's idle worker threads sleep (see its main).
int main(int argc, char** argv) { return RunBenchmarksWithSleepingWorkers(argc, argv); }
