// The render engine's whole-frame chain over a disk-paged image: frames too large to hold at once.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/Tileability.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"

namespace {

using Pending = std::vector<std::unique_ptr<Pipeline::ToolBase>>;

struct PieceWork {
    Pipeline* pipeline;
    Pending* tools;
    bool linearOutput = false;  // after the tools: the decode of linear output frames
};

// Linear output frames are linear in colour only: alpha goes round the decode, which takes all four.
void DecodeColourToLinear(CpuContext& context) {
    const FloatBufferRGBA* before = context.CurrentImage();
    FloatBufferRGBA_IPP* alpha = context.AcquireBuffer(before->width, before->height);
    if (!alpha) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    KernelRegion keep;
    keep.source = const_cast<FloatBufferRGBA*>(before);
    keep.destination = alpha;
    keep.ClipToBuffers();
    CpuRender::CopyAlpha(keep);
    context.ToLinear(2.2, 0.0, 0.0, 0.0, 0.0, 0.0, true, false);
    KernelRegion back;
    back.source = alpha;
    back.destination = context.CurrentImage();
    back.ClipToBuffers();
    CpuRender::CopyAlpha(back);
    context.ReleaseBuffer(alpha);
}

// A piece's point tools band by band: worker 0 renders the pending tools, each other worker its
// own copies (a tool keeps tables while it renders).
struct PieceBands {
    PieceWork* work;
    std::vector<Pending> copies;
};

void RenderPieceBand(CpuContext& band, int worker, void* userData) {
    auto* bands = static_cast<PieceBands*>(userData);
    const Pending& tools = worker == 0 ? *bands->work->tools : bands->copies[static_cast<size_t>(worker - 1)];
    for (const auto& tool : tools) tool->RenderCpu(*bands->work->pipeline, band);
}

// Pending tools that all render point by point go through the piece band by band in one parallel
// region; false when they cannot (another kind of tool, no copies, no buffer).
bool RenderPieceInBands(CpuContext& context, PieceWork& work) {
    for (const auto& tool : *work.tools)
        if (!RendersPointByPoint(tool->toolId)) return false;
    if (!context.CanRenderBands()) return false;
    const int workers = context.BandWorkers(static_cast<int>(work.tools->size()));
    PieceBands bands{&work, {}};
    try {
        bands.copies.resize(static_cast<size_t>(workers - 1));
        for (Pending& copies : bands.copies) {
            for (const auto& tool : *work.tools) {
                copies.emplace_back(tool->Clone());
                if (!copies.back()) return false;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return context.RenderBands(workers, &RenderPieceBand, &bands);
}

// Runs the pending tools on the piece the pass has loaded; the pass writes the result back.
void RenderPiece(CpuContext& context, void* userData) {
    auto* work = static_cast<PieceWork*>(userData);
    if (!RenderPieceInBands(context, *work))
        for (const auto& tool : *work->tools) tool->RenderCpu(*work->pipeline, context);
    if (work->linearOutput) DecodeColourToLinear(context);
    context.FreeTempBuffers();
    context.FreeExtraBuffers();
}

void AddClone(Pending& pending, const Pipeline::ToolBase& tool) {
    // A tool that cannot be copied is left out of the render rather than failing the frame.
    if (Pipeline::ToolBase* copy = tool.Clone()) pending.emplace_back(copy);
}

}  // namespace

bool Pipeline::RenderTiled(ProgressFn progress) {
    CriticalSectionLock render(renderLock);
    CpuContext* context = GetCpuContext();
    for (ToolBase* tool : chain_) tool->shownParameter = -1;
    SyncOutputFromInput();
    SyncPreviewFromOutput();

    Pending pending;
    PieceWork work{this, &pending};
    const auto runPending = [&](double from, double to) {
        if (pending.empty() && !work.linearOutput) return true;
        const bool ok = context->ForEachTile(0, 0, &RenderPiece, &work, progress, from, to);
        pending.clear();
        return ok;
    };

    if (input_ && !input_->bypassed) AddClone(pending, *input_);
    const int32_t n = ToolCount();
    const double parts = n + 1.0;
    int32_t done = 0;
    bool ok = true;
    for (int32_t i = 0; i < n && ok; ++i) {
        ToolBase* tool = chain_[static_cast<size_t>(i)];
        if (tool->bypassed) continue;
        if (TileabilityTable(tool->toolId)) {
            AddClone(pending, *tool);
            continue;
        }
        ok = runPending(done / parts, (i + 0.5) / parts);
        // The tool whose turn ran the failed pass still runs its own; the walk ends after it.
        tool->RenderTiled(*this, *context, progress, (i + 0.5) / parts, (i + 1) / parts);
        done = i + 1;
    }
    if (ok) {
        if (output_ && !output_->bypassed) AddClone(pending, *output_);
        work.linearOutput = linearOutput == 1;
        ok = runPending(std::min(done, n) / parts, 1.0);
    }
    return ok;
}
