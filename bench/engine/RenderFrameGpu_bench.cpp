// The ten-tool look on the graphics card (Mesa's surfaceless display, the device probed as an ATI
// card) beside the processor, at 1920 x 1080 and 3840 x 2160: a frame as the engine renders it
// (source in, look, float frame out), and where the card's time goes: the upload, the passes (the
// program loads among them, counted and timed on their own) and the read-back.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GradingTools.h"
#include "HostFrames.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/IOBase.h"
#include "core/tools/ToolCatalogue.h"
#include "core/imaging/BufferDesc.h"
#include "platform/gl/GlContext.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/GraphicsProbe.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A Pipeline whose device renders on a GL context current on the benchmark thread, probed as an
// ATI card so Mesa takes the whole card road. Made once and kept for the process.
struct Card {
    Pipeline pipeline;
    Platform::GlContextHandle handle;
    bool ready = false;

    Card() {
        setenv("RADIVARO_GL_VENDOR", "ati", 0);
        if (!Platform::OpenGlDisplay()) return;
        handle = Platform::CreateGlContext();
        if (!handle || !Platform::MakeGlContextCurrent(handle)) return;
        pipeline.GraphicsContext()->SetWindowContext(handle);
        ready = ProbeGraphicsCard(*pipeline.GraphicsContext(), true);
    }
};

Card& TheCard() {
    static Card* card = new Card;  // never destroyed: the GL context outlives every benchmark
    return *card;
}

// Video input and output at gamma 2.2 around the ten grading tools.
void BuildLook(Pipeline& p) {
    CriticalSectionLock lock(p.renderLock);
    p.ClearTools();
    auto* input = static_cast<PipelineScope::IOBase*>(CreateTool('vidi'));
    auto* output = static_cast<PipelineScope::IOBase*>(CreateTool('vido'));
    input->values[1] = 0;
    output->values[8] = 0;
    p.SetInputTool(input);
    p.SetOutputTool(output);
    for (const GradingTool& t : kGradingTools) {
        Pipeline::ToolBase* tool = CreateTool(t.id);
        tool->values = t.values;
        p.AppendTool(tool);
    }
}

// Every fragment program handed to the driver, counted and timed, while it lives.
class LoadTimer {
public:
    LoadTimer() {
        GLEntryPoints& entry = const_cast<GLEntryPoints&>(GLEntry());
        original_ = entry.ProgramStringARB;
        active_ = this;
        entry.ProgramStringARB = &Timed;
    }
    ~LoadTimer() {
        const_cast<GLEntryPoints&>(GLEntry()).ProgramStringARB = original_;
        active_ = nullptr;
    }
    LoadTimer(const LoadTimer&) = delete;
    LoadTimer& operator=(const LoadTimer&) = delete;
    int loads = 0;
    Clock::duration time{};

private:
    static void GLAPIENTRY Timed(GLenum target, GLenum format, GLsizei length, const void* text) {
        const Clock::time_point start = Clock::now();
        active_->original_(target, format, length, text);
        active_->time += Clock::now() - start;
        ++active_->loads;
    }
    PFNGLPROGRAMSTRINGARBPROC original_ = nullptr;
    static inline LoadTimer* active_ = nullptr;
};

// The calls the engine makes for one frame on the chosen road (no float mode, fixed conversion);
// the time of the source's intake and of the render with its read-back are added up apart.
bool RenderFrame(Pipeline& p, HostFrames& f, bool card, Clock::duration* intake = nullptr,
                 Clock::duration* render = nullptr) {
    p.SetRenderMethod(card ? 0 : 1, false);
    {
        CriticalSectionLock lock(p.renderLock);
        p.ioToolsHidden = true;
    }
    const Clock::time_point t0 = Clock::now();
    if (card && !p.PrepareTargets(f.s.width, f.s.height, GL_FLOAT)) return false;
    if (!p.SetSourceImage(&f.s, true, false, false, false, 1.0)) return false;
    if (card) glFinish();
    const Clock::time_point t1 = Clock::now();
    p.Render(false, true, &f.d);
    const Clock::time_point t2 = Clock::now();
    if (intake) *intake += t1 - t0;
    if (render) *render += t2 - t1;
    return !(card && p.GpuPassFailed());
}

// Arguments: width, height, 1 for the card, 0 for the processor.
void LookFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool card = state.range(2) != 0;
    Card& c = TheCard();
    if (card && !c.ready) {
        state.SkipWithError("no EGL display or no usable card");
        return;
    }
    BuildLook(c.pipeline);
    HostFrames frames(kFormatRGBAFloat, width, height);
    if (!RenderFrame(c.pipeline, frames, card)) {
        state.SkipWithError("the frame did not render");
        return;
    }
    Clock::duration intake{}, render{};
    LoadTimer loads;
    for (auto _ : state) {
        if (!RenderFrame(c.pipeline, frames, card, &intake, &render)) state.SkipWithError("the frame did not render");
        benchmark::DoNotOptimize(frames.dst.data());
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["intake_ms"] = Milliseconds(intake) / n;
    state.counters["render_readback_ms"] = Milliseconds(render) / n;
    if (card) {
        state.counters["program_loads"] = loads.loads / n;
        state.counters["program_load_ms"] = Milliseconds(loads.time) / n;
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

// The ten tools' programs on the card in stages, each ended by glFinish so its work is its own:
// the upload of the float source, the passes (loads included), the read-back of the float result.
void CardStages(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Card& c = TheCard();
    if (!c.ready) {
        state.SkipWithError("no EGL display or no usable card");
        return;
    }
    Pipeline& p = c.pipeline;
    OGLContext& gl = *p.GraphicsContext();
    std::vector<std::unique_ptr<Pipeline::ToolBase>> tools;
    for (const GradingTool& t : kGradingTools) {
        tools.emplace_back(CreateTool(t.id));
        tools.back()->values = t.values;
    }
    HostFrames frames(kFormatRGBAFloat, width, height);
    gl.SetFloat32(true);
    gl.CreateRenderTargets(width, height, false);
    if (gl.ImageWidth() != width || gl.ImageHeight() != height) {
        state.SkipWithError("no render targets of that size");
        return;
    }
    p.renderWidth = width;
    p.renderHeight = height;
    p.renderScale = 1.0;
    p.inputTextureUnit = 0;
    Clock::duration upload{}, passes{}, readBack{};
    const auto frame = [&] {
        const Clock::time_point t0 = Clock::now();
        gl.MakeCurrent();
        gl.UploadTexture(11, frames.s.pixels, width, height, width, true, 0, 0, GL_TEXTURE_RECTANGLE_ARB);
        glFinish();
        const Clock::time_point t1 = Clock::now();
        p.pendingLinear.mode = PendingLinearOp::kNone;
        p.ClearGpuPassFailure();
        p.ProgramBuilder()->Clear();
        gl.BeginRendering(0, true);
        p.BeginProgram(true);
        for (const auto& tool : tools) tool->BuildGpuProgram(p);
        p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
        glFinish();
        const Clock::time_point t2 = Clock::now();
        gl.ReadPixels(11, frames.d.pixels, width, 0, 0, width, height, 0, 0);
        const Clock::time_point t3 = Clock::now();
        gl.EndRendering();
        upload += t1 - t0;
        passes += t2 - t1;
        readBack += t3 - t2;
        return !p.GpuPassFailed();
    };
    // The first frame at a size makes the textures and compiles the program: not counted.
    if (!frame()) {
        state.SkipWithError("a pass failed");
        return;
    }
    upload = passes = readBack = {};
    LoadTimer loads;
    for (auto _ : state) {
        if (!frame()) state.SkipWithError("a pass failed");
        benchmark::DoNotOptimize(frames.dst.data());
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["upload_ms"] = Milliseconds(upload) / n;
    state.counters["passes_ms"] = Milliseconds(passes) / n;
    state.counters["program_loads"] = loads.loads / n;
    state.counters["program_load_ms"] = Milliseconds(loads.time) / n;
    state.counters["readback_ms"] = Milliseconds(readBack) / n;
    gl.SetFloat32(false);
    state.SetItemsProcessed(state.iterations() * width * height);
}

// Highlight recovery alone at its largest filter size and default round count, on the card and on
// the processor (argument 1 and 0), at 256 x 256: the card's row and column passes against the
// processor's minimum filter. Target: the card in about the processor's time.
void RecoveryAtLargestSize(benchmark::State& state) {
    const bool card = state.range(0) != 0;
    Card& c = TheCard();
    if (card && !c.ready) {
        state.SkipWithError("no EGL display or no usable card");
        return;
    }
    {
        CriticalSectionLock lock(c.pipeline.renderLock);
        c.pipeline.ClearTools();
        c.pipeline.SetInputTool(static_cast<PipelineScope::IOBase*>(CreateTool('vidi')));
        c.pipeline.SetOutputTool(static_cast<PipelineScope::IOBase*>(CreateTool('vido')));
        Pipeline::ToolBase* recovery = CreateTool('hrcv');
        recovery->values = {60, 64, 10};
        c.pipeline.AppendTool(recovery);
    }
    HostFrames frames(kFormatRGBAFloat, 256, 256);
    if (!RenderFrame(c.pipeline, frames, card)) {
        state.SkipWithError("the frame did not render");
        return;
    }
    for (auto _ : state) {
        if (!RenderFrame(c.pipeline, frames, card)) state.SkipWithError("the frame did not render");
        benchmark::DoNotOptimize(frames.dst.data());
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}

void Sizes(benchmark::internal::Benchmark* b, bool withRoad) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
        for (int road : {1, 0}) {
            if (withRoad) b->Args({w, h, road});
            else if (road == 1) b->Args({w, h});
        }
}

}  // namespace

BENCHMARK(LookFrame)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); })
    ->ArgNames({"w", "h", "card"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CardStages)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false); })
    ->ArgNames({"w", "h"})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(RecoveryAtLargestSize)->Arg(1)->Arg(0)->ArgName("card")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
