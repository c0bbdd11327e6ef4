/*
 * Runs a tool's effect once on a reduced copy of the whole frame and then lays it over each
 * full-resolution band. Run builds the reduced context and lends it to the tool through the
 * caller's pointer and factor fields. It reduces scratch image 0 into that context over the first
 * half of the progress range, lets `build` make the effect, then runs the band callback over the
 * second half. Band callbacks use ReadOwnBand for their original pixels and ScaleUpInto or
 * ScaleUpIntoStep for the reduced result at band size. Every resource failure goes through Fail.
 */
#include "render/cpu/ReducedPassCommon.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/ExceptionInfo.h"
#include "render/cpu/PointToolCommon.h"

namespace ReducedPass {

namespace {

// The single throw used for every missing buffer, failed read, resize, blur or band loop in this
// file.
[[noreturn]] void Fail() { throw App::ExceptionInfo(App::ExceptionInfo::kResource); }

}  // namespace

void Run(CpuContext& engine, CpuContext*& passContext, int32_t& passFactor, TileProgressFn progress, double from,
         double to, const std::function<void(CpuContext&)>& build, CpuContext::TileCallback tile, void* userData) {
    std::unique_ptr<CpuContext> reduced;
    try {
        reduced = std::make_unique<CpuContext>();
    } catch (...) {
        // Without a context nothing has been published yet, so returning leaves the frame and the
        // tool's fields as they were.
        return;
    }
    // Declared after `reduced`, so it is destroyed first: the tool's pointer is cleared before the
    // context it points at is freed, on a normal return, an early return or a throw.
    struct Published {
        CpuContext*& context;
        ~Published() { context = nullptr; }
    } published{passContext};
    passContext = reduced.get();
    passFactor = engine.DownsampleFactor();
    // Splits progress in half, for example from 0.2 to 0.6 gives 0.2..0.4 for the reduction and
    // 0.4..0.6 for the bands.
    const double middle = from + (to - from) * 0.5;
    if (!engine.DownsampleSource(0, passFactor, &reduced->fullImage, progress, from, middle)) Fail();
    reduced->BeginFrame(false);
    try {
        build(*reduced);
    } catch (...) {
        // A build that threw returns before the band loop, so no band receives a partial effect.
        return;
    }
    if (!engine.ForEachTile(0, 0, tile, userData, progress, middle, to)) Fail();
}

void RunOrThrow(CpuContext& engine, CpuContext*& passContext, int32_t& passFactor, TileProgressFn progress,
                double from, double to, const std::function<void(CpuContext&)>& build, CpuContext::TileCallback tile,
                void* userData) {
    std::exception_ptr failure;
    // The wrapper records what `build` throws and rethrows it so Run's own catch ends the pass;
    // the record is rethrown only after Run has returned and the pass context is gone.
    Run(engine, passContext, passFactor, progress, from, to,
        [&](CpuContext& reduced) {
            try {
                build(reduced);
            } catch (...) {
                failure = std::current_exception();
                throw;
            }
        },
        tile, userData);
    if (failure) std::rethrow_exception(failure);
}

void ScaleUpInto(CpuContext& band, CpuContext& passContext, int32_t factor, FloatBufferRGBA& target) {
    const FloatBufferRGBA* reduced = passContext.CurrentImage();
    PixelRect from;
    band.ScaledTileRect(factor, from);
    // Clamping keeps at least one reduced pixel. With a reduced width of 100 and a scaled rect of
    // x0 = x1 = 100, x0 becomes 99 and x1 becomes 100.
    from.x0 = std::clamp(from.x0, 0, std::max(reduced->width - 1, 0));
    from.y0 = std::clamp(from.y0, 0, std::max(reduced->height - 1, 0));
    from.x1 = std::clamp(from.x1, from.x0 + 1, std::max(reduced->width, from.x0 + 1));
    from.y1 = std::clamp(from.y1, from.y0 + 1, std::max(reduced->height, from.y0 + 1));
    if (!band.Resize(reduced, from, &target, band.frameRect)) Fail();
}

FloatBufferRGBA_IPP& FreshTempBuffer(CpuContext& context) {
    context.FreeTempBuffers();
    FloatBufferRGBA_IPP* buffer = context.AllocTempBuffer(0, 0);
    if (!buffer) Fail();
    return *buffer;
}

FloatBufferRGBA& ReadOwnBand(CpuContext& band) {
    FloatBufferRGBA& own = FreshTempBuffer(band);
    const VirtualImageBuffer* whole = band.ScratchImage(0);
    if (!whole) Fail();
    // The band's place in the whole frame. For example, origin (0, 512) and a 4000 x 512 image
    // give {0, 512, 4000, 1024}.
    const VirtualImageBuffer::Rect rect{band.tileOrigin.x, band.tileOrigin.y, band.tileOrigin.x + band.fullImage.width,
                                        band.tileOrigin.y + band.fullImage.height};
    if (!whole->ReadRegion(rect, own)) Fail();
    return own;
}

KernelRegion ScaleUpIntoStep(CpuContext& band, CpuContext* passContext, int32_t factor) {
    const KernelRegion region = PointTool::OpenStepOrThrow(band);
    // No pass context, whether never made or already cleared, is treated as a resource failure.
    if (!passContext) Fail();
    ScaleUpInto(band, *passContext, factor, *region.source);
    return region;
}

double LimitBlurSize(double size) {
    // std::min would pass NaN through, because it compares NaN as not less than the cap. An
    // infinite size becomes kMaxBlurSize.
    if (std::isnan(size)) return 0.0;
    return std::min(size, kMaxBlurSize);
}

void Blur(CpuContext& context, double size, bool skipY, bool skipX) {
    if (!context.RecursiveGaussian(LimitBlurSize(size), skipY, skipX)) Fail();
}

}  // namespace ReducedPass
