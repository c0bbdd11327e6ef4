// The render engine's whole-frame chain over a disk-paged image: frames too large to hold at once.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/Tileability.h"
#include "platform/ExceptionInfo.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/CpuContext.h"

namespace {

using Pending = std::vector<std::unique_ptr<Pipeline::ToolBase>>;

struct PieceWork {
    Pipeline* pipeline;
    Pending* tools;
    bool linearSource = false;  // before the tools: the encode of linear source tiles
    bool linearOutput = false;  // after the tools: the decode of linear output frames
};

// Linear source tiles get the encode the whole-frame road gives a frame as it loads it, on the loaded
// image itself: tools that read the base image must see it encoded.
void EncodeSource(CpuContext& context) {
    if (!context.FromLinearFrame()) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
}

// Linear output frames are linear in colour only: the decode keeps alpha. Over the context's frame
// rectangle alone, so that a band decodes its own rows.
void DecodeColourToLinear(CpuContext& context) { context.ToLinearColour(); }

// Tools weigh alpha as their maths has it; the frame keeps the loaded alpha, as the whole-frame road
// does (a band loop over the paged image keeps it itself, see keepLoadedAlpha). Over the context's frame rectangle alone,
// so that a band keeps its own rows.
void KeepLoadedAlpha(CpuContext& context) {
    KernelRegion alpha;
    if (!context.CurrentRegion(alpha) || alpha.destination == &context.fullImage) return;
    alpha.source = &context.fullImage;
    CpuRender::CopyAlpha(alpha);
}

bool AllRenderOnPieces(const Pending& tools) {
    for (const auto& tool : tools)
        if (!RendersOnPieces(tool->toolId)) return false;
    return true;
}

bool AllRenderPointByPoint(const Pending& tools) {
    for (const auto& tool : tools)
        if (!RendersPointByPoint(tool->toolId)) return false;
    return true;
}

// Point steps a band of the piece goes through.
int Steps(const PieceWork& work) {
    return static_cast<int>(work.tools->size()) + (work.linearSource ? 1 : 0) + (work.linearOutput ? 1 : 0);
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
    if (bands->work->linearSource) EncodeSource(band);
    for (const auto& tool : tools) tool->RenderCpu(*bands->work->pipeline, band);
    if (bands->work->linearOutput) DecodeColourToLinear(band);
    KeepLoadedAlpha(band);
}

// Copies of the pending tools for workers 1 .. workers - 1; false when a tool cannot be copied.
bool MakeCopies(PieceBands& bands, int workers) {
    try {
        bands.copies.resize(static_cast<size_t>(workers - 1));
        for (Pending& copies : bands.copies) {
            for (const auto& tool : *bands.work->tools) {
                copies.emplace_back(tool->Clone());
                if (!copies.back()) return false;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Pending tools that all render point by point go through the piece band by band in one parallel
// region, the encode of linear source tiles and the decode of linear output frames in the same
// bands; false when they cannot (another kind of tool, no copies, no buffer).
bool RenderPieceInBands(CpuContext& context, PieceWork& work) {
    if (!AllRenderPointByPoint(*work.tools)) return false;
    if (!context.CanRenderBands()) return false;
    const int workers = context.BandWorkers(Steps(work));
    PieceBands bands{&work, {}};
    if (!MakeCopies(bands, workers)) return false;
    return context.RenderBands(workers, &RenderPieceBand, &bands);
}

// Runs the pending tools on the piece the pass has loaded; the pass writes the result back.
void RenderPiece(CpuContext& context, void* userData) {
    auto* work = static_cast<PieceWork*>(userData);
    if (!RenderPieceInBands(context, *work)) {
        if (work->linearSource) EncodeSource(context);
        for (const auto& tool : *work->tools) tool->RenderCpu(*work->pipeline, context);
        if (work->linearOutput) DecodeColourToLinear(context);
    }
    context.FreeTempBuffers();
    context.FreeExtraBuffers();
}

// The memory tiles of the whole image as pieces, when they lie in a grid inside it without
// overlapping (as a host lays them out); none when any tile is kept on disk.
std::vector<CpuContext::ImagePiece> MemoryPieces(const VirtualImageBuffer& whole) {
    std::vector<CpuContext::ImagePiece> pieces;
    int32_t rowTop = 0, rowBottom = 0, lastRight = 0, lastRow = -1;
    for (int32_t row = 0; row < whole.rows; ++row) {
        for (int32_t column = 0; column < whole.columns; ++column) {
            const VirtualImageBuffer::Tile* tile = whole.GetTile(column, row);
            if (!tile || tile->rect.IsEmpty()) continue;  // never loaded: nothing to render
            const VirtualImageBuffer::Rect& r = tile->rect;
            if (!tile->memory || r.left < 0 || r.top < 0 || r.right > whole.width || r.bottom > whole.height) return {};
            if (row != lastRow) {
                if (r.top < rowBottom) return {};
                rowTop = r.top;
                rowBottom = r.bottom;
                lastRight = 0;
                lastRow = row;
            }
            if (r.top != rowTop || r.bottom != rowBottom || r.left < lastRight) return {};
            lastRight = r.right;
            pieces.push_back({tile->memory, r.Width(), r.Height(), r.left, r.top});
        }
    }
    return pieces;
}

// Point tools (and the conversions of linear frames) over an image held in memory: every tile
// rendered where it lies, in one parallel region. False when the pass must go band by band instead (nothing has been rendered then).
bool RenderTilesInPlace(CpuContext& context, PieceWork& work, bool& rendered) {
    if (!AllRenderPointByPoint(*work.tools)) return false;
    const VirtualImageBuffer* whole = context.ScratchImage(0);
    if (!whole) return false;
    std::vector<CpuContext::ImagePiece> pieces;
    try {
        pieces = MemoryPieces(*whole);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (pieces.empty()) return false;
    int64_t pixels = 0;
    for (const auto& piece : pieces) pixels += int64_t{piece.width} * piece.height;
    const int workers = context.PieceWorkers(pixels, Steps(work));
    PieceBands bands{&work, {}};
    if (!MakeCopies(bands, workers)) return false;
    try {
        rendered = context.RenderPiecesInPlace(pieces, whole->width, whole->height, workers, &RenderPieceBand, &bands);
    } catch (...) {
        rendered = false;
    }
    return true;
}

// One tiled pass of the pending tools over scratch image 0.
bool RunPass(CpuContext& context, PieceWork& work, TileProgressFn progress, double from, double to) {
    // A tool whose result at a pixel depends on other pixels sees the whole picture, as it does
    // when the frame is rendered whole.
    if (!AllRenderOnPieces(*work.tools)) return context.ForWholeImage(0, &RenderPiece, &work, progress, from, to);
    if (progress) progress(from);
    bool rendered = false;
    if (RenderTilesInPlace(context, work, rendered)) {
        if (rendered && progress) progress(to);
        return rendered;
    }
    return context.ForEachTile(0, 0, &RenderPiece, &work, progress, from, to);
}

void AddClone(Pending& pending, const Pipeline::ToolBase& tool) {
    // A tool that cannot be copied is left out of the render rather than failing the frame.
    if (Pipeline::ToolBase* copy = tool.Clone()) pending.emplace_back(copy);
}

// One tile of the intake: its rows loaded from the host's tile band by band, each band graded
// while it is in the cache.
struct IntakeTile {
    PieceBands* bands;
    const BufferDesc* source;
};

void LoadAndRenderBand(CpuContext& band, int worker, void* userData) {
    auto* tile = static_cast<IntakeTile*>(userData);
    const PixelRect rows{0, band.frameRect.y0, band.fullImage.width, band.frameRect.y1};
    if (!band.LoadImage(*tile->source, band.fullImage, &rows, &rows, false)) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    RenderPieceBand(band, worker, tile->bands);
}

}  // namespace

struct Pipeline::TileIntake {
    Pending tools;
    PieceWork work;
    PieceBands bands;
};

void Pipeline::TileIntakeDeleter::operator()(TileIntake* intake) const { delete intake; }

bool Pipeline::BeginTileIntake() {
    CriticalSectionLock render(renderLock);
    tileIntake_.reset();
    ForgetGraded();
    PrepareTiledFrame();
    try {
        std::unique_ptr<TileIntake, TileIntakeDeleter> intake(new TileIntake);
        Pending& tools = intake->tools;
        // The steps RenderTiled would give the tiles, in its order.
        if (input_ && !input_->bypassed) AddClone(tools, *input_);
        for (ToolBase* tool : chain_) {
            if (tool->bypassed) continue;
            if (!TileabilityTable(tool->toolId)) return false;
            AddClone(tools, *tool);
        }
        if (output_ && !output_->bypassed) AddClone(tools, *output_);
        if (!AllRenderPointByPoint(tools) || !AllRenderOnPieces(tools)) return false;
        intake->work = PieceWork{this, &tools, linearSource == 1, linearOutput == 1};
        intake->bands.work = &intake->work;
        if (!MakeCopies(intake->bands, Imaging::ThreadCount())) return false;
        tileIntake_ = std::move(intake);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void Pipeline::EndTileIntake() {
    CriticalSectionLock render(renderLock);
    tileIntake_.reset();
}

bool Pipeline::GradeTileOnIntake(CpuContext& context, const BufferDesc& desc, FloatBufferRGBA& target) {
    TileIntake& intake = *tileIntake_;
    const std::vector<CpuContext::ImagePiece> piece{
        {target.pixels, target.width, target.height, context.tileOrigin.x, context.tileOrigin.y, target.rowBytes}};
    const int workers = std::min(context.PieceWorkers(int64_t{target.width} * target.height, Steps(intake.work)),
                                 static_cast<int>(intake.bands.copies.size()) + 1);
    IntakeTile tile{&intake.bands, &desc};
    try {
        return context.RenderPiecesInPlace(piece, context.wholeSize.width, context.wholeSize.height, workers,
                                           &LoadAndRenderBand, &tile);
    } catch (...) {
        return false;
    }
}

void Pipeline::PrepareTiledFrame() {
    for (ToolBase* tool : chain_) tool->shownParameter = -1;
    SyncOutputFromInput();
    SyncPreviewFromOutput();
}

bool Pipeline::RenderTiled(ProgressFn progress) {
    CriticalSectionLock render(renderLock);
    ForgetGraded();  // the scratch passes use the processor's images
    if (tileIntake_) {
        // Every tile was graded as it came in: the pass is over as it begins.
        tileIntake_.reset();
        if (progress) {
            progress(0.0);
            progress(1.0);
        }
        return true;
    }
    CpuContext* context = GetCpuContext();
    // The frame leaves with its source's alpha, as on the whole-frame road.
    struct AlphaKept {
        CpuContext& c;
        explicit AlphaKept(CpuContext& context) : c(context) { c.keepLoadedAlpha = true; }
        ~AlphaKept() { c.keepLoadedAlpha = false; }
    } alphaKept(*context);
    PrepareTiledFrame();

    Pending pending;
    PieceWork work{this, &pending};
    // Tiles are held as the host gave them: the first pass encodes linear ones, even with no tool
    // of its own (before a whole-image tool), so that every tile is encoded exactly once.
    work.linearSource = linearSource == 1;
    const auto runPending = [&](double from, double to) {
        if (pending.empty() && !work.linearSource && !work.linearOutput) return true;
        const bool ok = RunPass(*context, work, progress, from, to);
        pending.clear();
        work.linearSource = false;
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
