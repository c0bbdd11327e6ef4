// What the engine can do with a frame, and frames rendered on the processor in phases the host
// drives: resize, the whole frame at once, or source tiles in (graded as they come when the look
// renders point by point), the chain over the paged whole image, output tiles out.
#include <cstring>

#include "core/pipeline/Pipeline.h"
#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "engine/ResizeFrame.h"
#include "engine/TileModeScanner.h"
#include "engine/TiledRenderContext.h"
#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/ImageAlloc.h"
#include "render/cpu/CpuContext.h"

namespace {

enum Phase : int { kResize = 1 << 0, kWholeFrame = 1 << 1, kLoadTile = 1 << 2, kOutputTile = 1 << 3, kRelease = 1 << 4 };

enum FrameFlag : uint32_t {
    kFinalOutput = 1u << 0,
    kFlipRows = 1u << 3,
    kClearChain = 1u << 4,
    kResetVideoTools = 1u << 5,
    kFixedConversion = 1u << 8,
    kLinearFrames = 1u << 9,
    kLookStrength = 1u << 10,
};

constexpr uint32_t kMaxCardSide = 2048;
// A paged image of more tiles than this is no frame a host means.
constexpr int64_t kMaxTiles = int64_t{1} << 20;

struct PhaseFailed {};

// A source the processor can load: anything else would leave the last frame in the renderer.
bool Loadable(const BufferDesc& d) {
    const bool halfFloat = d.format == kFormatRGBHalf || d.format == kFormatRGBAHalf || d.format == kFormatARGBHalf ||
                           d.format == kFormatGrayHalf;
    return d.HoldsFrame() && !halfFloat && d.format >= 0 && d.format < kBufferFormatCount;
}

void Require(bool condition) {
    if (!condition) throw PhaseFailed{};
}

// Applies the record as RenderFrame applies its arguments.
void SetUp(RenderEngine& engine, Pipeline& pipeline, const TiledRenderContext& record) {
    EngineState& s = Engine();
    const uint32_t flags = record.renderFlags;
    // Fewer than 5 bytes hold no chunk: no look.
    const bool hasLook = record.look && record.lookBytes > 4 && record.lookBytes <= INT32_MAX;
    {
        CriticalSectionLock lock(pipeline.renderLock);
        if (flags & kClearChain) pipeline.ClearTools();
    }
    if ((flags & kResetVideoTools) && !pipeline.VideoToolsAtDefaults()) pipeline.ResetVideoTools();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ioToolsHidden = (flags & kFixedConversion) != 0;
        pipeline.linearSource = pipeline.linearOutput = (flags & kLinearFrames) ? 1 : 0;
        pipeline.SetStrength(1.0);
    }
    // Look bytes that do not read as a whole look are refused; the frame is not rendered with half a look.
    if (hasLook)
        Require(engine.ApplySessionData(record.look, static_cast<int32_t>(record.lookBytes), true, (flags & kLookStrength) != 0));

    s.source = record.source;
    s.frameNumber = record.frameNumber;
    pipeline.SetPixelAspect(record.source.pixelAspect);
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.noiseSeed = NoiseSeedFor(record.frameNumber);
        pipeline.singlePass = false;
        pipeline.rowsAscending = (flags & kFlipRows) ? 1 : 0;
    }
    s.destination = record.destination;
    s.finalOutput = (flags & kFinalOutput) != 0;
}

void SetGeometry(CpuContext& context, const TiledRenderContext& record) {
    context.wholeSize.width = record.fullWidth;
    context.wholeSize.height = record.fullHeight;
    context.tileOrigin.x = record.tileX;
    context.tileOrigin.y = record.tileY;
}

// The destination's gain, order and range on the renderer's image, as the stored descriptor asks.
void DestinationPostSteps(CpuContext& context, const BufferDesc& stored) {
    BufferDesc d = stored;
    int32_t unusedTarget = 0;
    AdjustDestination(d, unusedTarget, true);
    if (d.gain != 1.0f) context.MulScalar(d.gain);
    if (d.channelOrder != 0) context.Swizzle(d.channelOrder);
    if (d.rangeMax == 1.0f) context.Saturate(0.0, 1.0);
}

void WholeFrame(RenderEngine& engine, Pipeline& pipeline, CpuContext& context, TiledRenderContext& record) {
    EngineState& s = Engine();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.linearSource = 0;  // the load below must not convert; the step after the set-up does
    }
    Require(Loadable(record.source) && !ShortDestinationRows(record.destination) && record.destination.GainUsable());
    Require(pipeline.SetSourceImageCPU(&record.source, true, false, false, false));
    SetUp(engine, pipeline, record);
    if (record.renderFlags & kLinearFrames) context.FromLinearFull();
    BufferDesc none;  // the result stays in the renderer
    pipeline.RenderChainCPU(false, (record.renderFlags & kFinalOutput) != 0, &none, record.progress);
    DestinationPostSteps(context, s.destination);
    Require(context.CopyToBufferDesc(record.destination, 0, 0));
}

void LoadTile(RenderEngine& engine, Pipeline& pipeline, CpuContext& context, TiledRenderContext& record) {
    VirtualImageBuffer* whole = context.ScratchImage(0);
    Require(whole != nullptr);
    if (!(record.state & TiledRenderContext::kSetUpDone)) {
        record.state |= TiledRenderContext::kSetUpDone;
        pipeline.EndTileIntake();  // an abandoned frame's look grades nothing of this one
        Require(record.fullWidth > 0 && record.fullHeight > 0 && record.tileWidth > 0 && record.tileHeight > 0);
        const int32_t columns = (record.fullWidth - 1) / record.tileWidth + 1;
        const int32_t rows = (record.fullHeight - 1) / record.tileHeight + 1;
        Require(int64_t{columns} * rows <= kMaxTiles);
        Require(whole->CreateTiles(record.fullWidth, record.fullHeight, columns, rows));
        SetUp(engine, pipeline, record);
        // A look of point tools grades each tile as it comes in.
        pipeline.BeginTileIntake();
    }
    Require(Loadable(record.source));
    VirtualImageBuffer::Tile* tile = whole->GetTile(record.tileColumn, record.tileRow);
    Require(tile && record.tileColumn >= 0 && record.tileColumn < whole->columns);
    // Within the memory budget the tile is loaded where it is kept.
    if (tile->HoldInMemory(record.tileX, record.tileY, record.source.width, record.source.height)) {
        FloatBufferRGBA view;
        view.pixels = tile->memory;
        view.width = record.source.width;
        view.height = record.source.height;
        view.rowBytes = static_cast<int32_t>(int64_t{view.width} * int64_t{sizeof(FloatPixelRGBA)});
        const bool loaded = pipeline.LoadSourceTileCPU(&record.source, view);
        view.pixels = nullptr;
        Require(loaded);
        return;
    }
    // Else loaded into the processor's image, as the host gave it, and paged from there.
    Require(context.fullImage.AllocatePixels(record.source.width, record.source.height, true));
    Require(pipeline.LoadSourceTileCPU(&record.source, context.fullImage));
    Require(tile->Store(context.fullImage, record.tileX, record.tileY));
}

void OutputTile(Pipeline& pipeline, CpuContext& context, TiledRenderContext& record) {
    if (!(record.state & TiledRenderContext::kTiledPassDone)) {
        record.state |= TiledRenderContext::kTiledPassDone;
        record.state &= ~TiledRenderContext::kSetUpDone;
        if (record.progress) record.progress(0.0);
        const bool rendered = pipeline.RenderTiled(record.progress);
        SetGeometry(context, record);
        Require(rendered);
    }
    // In 64 bits: the host's edges may lie anywhere in the int range.
    const int64_t width = int64_t{record.outputRight} - record.outputLeft;
    const int64_t height = int64_t{record.outputBottom} - record.outputTop;
    Require(width > 0 && height > 0 && record.outputLeft >= 0 && record.outputTop >= 0);
    // A rectangle whose rows the renderer could not hold is refused, as the copy below would be.
    Require(width <= INT32_MAX && height <= INT32_MAX && Imaging::FloatC4Fits(static_cast<int>(width), static_cast<int>(height)));
    const VirtualImageBuffer* whole = context.ScratchImage(0);
    const VirtualImageBuffer::Tile* tile = whole ? whole->GetTile(record.tileColumn, record.tileRow) : nullptr;
    Require(tile && record.tileColumn >= 0 && record.tileColumn < whole->columns && tile->Held() && !tile->rect.IsEmpty());
    Require(!ShortDestinationRows(record.destination));
    // The destination's own layout, as the whole-frame phase writes it: alpha-first and blue-first
    // frames get their channels in their order.
    BufferDesc out = record.destination;
    int32_t unusedTarget = 0;
    AdjustDestination(out, unusedTarget, true);
    const PixelRect rect{record.outputLeft, record.outputTop, record.outputRight, record.outputBottom};
    if (tile->memory) {
        // Delivered from where it lies.
        FloatBufferRGBA view;
        view.pixels = tile->memory;
        view.width = tile->rect.Width();
        view.height = tile->rect.Height();
        view.rowBytes = static_cast<int32_t>(int64_t{view.width} * int64_t{sizeof(FloatPixelRGBA)});
        const bool written = context.GetOutputImageFrom(view, out, rect);
        view.pixels = nullptr;
        Require(written);
        return;
    }
    Require(context.fullImage.AllocatePixels(static_cast<int>(width), static_cast<int>(height), true));
    Require(tile->Read(context.fullImage));
    context.BeginFrame(false);
    Require(context.GetOutputImage(out, rect));
}

}  // namespace

int RenderEngine::QueryRenderFrame(int width, int height, const void* session, int sessionSize) {
    EngineState& s = Engine();
    const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    int bits = w <= kMaxCardSide && h <= kMaxCardSide ? 4 : 0;
    const auto maxSide = static_cast<uint32_t>(s.maxTextureSize);
    if (s.gpuStatus == EngineState::kGpuUsable && maxSide >= w && maxSide >= h) bits |= 1;
    // Asked of the processor itself, not of the renderer: a query runs beside renders, which make
    // and release the renderer under the engine's lock.
    if (Imaging::CpuLevel() <= 1) return bits;
    bits |= 2 | 8;
    if (session && sessionSize > 0) {
        TileModeScanner scanner;
        scanner.tileable = true;
        scanner.Parse(session, sessionSize);
        if (scanner.tileable) bits |= 16;
    }
    return bits | 32;
}

int RenderEngine::TiledRenderProcess(void* hostContext, int phases) {
    if (!hostContext) return 1;
    // A whole phase, like a whole RenderFrame: neither sees the other's look or source half set.
    CriticalSectionLock engineLock(Engine().engineLock);
    // A frame abandoned by a host's time-out may still be rendering on the same renderer.
    if (!SettleAbandonedRender(Engine())) return 1;
    auto& record = *static_cast<TiledRenderContext*>(hostContext);
    Pipeline& pipeline = Pipeline::Instance();
    CpuContext* context = nullptr;
    try {
        pipeline.SetRenderMethod(1, false);
        context = pipeline.GetCpuContext();
    } catch (...) {
        return 1;  // no processor renderer: nothing can be served
    }
    SetGeometry(*context, record);
    int result = 0;
    try {
        const auto bits = static_cast<uint32_t>(phases);
        switch (static_cast<int>(bits & (0u - bits))) {  // only the lowest phase asked for
            case kResize:
                context->Kernels();
                ResizeFrame(record.source, record.destination, 0.0, 0.0);
                break;
            case kWholeFrame: WholeFrame(*this, pipeline, *context, record); break;
            case kLoadTile: LoadTile(*this, pipeline, *context, record); break;
            case kOutputTile: OutputTile(pipeline, *context, record); break;
            case kRelease:
                pipeline.EndTileIntake();
                context->ReleaseScratchImages();
                break;
            default: break;
        }
    } catch (...) {
        result = 1;
    }
    context->wholeSize = {};
    context->tileOrigin = {};
    return result;
}
