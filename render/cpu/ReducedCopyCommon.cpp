#include "render/cpu/ReducedCopyCommon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "platform/ExceptionInfo.h"
#include "render/cpu/PointToolCommon.h"

namespace ReducedCopy {

namespace {

[[noreturn]] void Fail() { throw App::ExceptionInfo(App::ExceptionInfo::kResource); }

}  // namespace

void Run(PassSlot slot, CpuContext& context, TileProgressFn progress, double from, double to,
         const std::function<void(CpuContext& reduced)>& reduced, CpuContext::TileCallback tile, void* tool) {
    std::unique_ptr<CpuContext> pass;
    try {
        pass.reset(new (std::nothrow) CpuContext);
    } catch (...) {
        // A context whose kernel object cannot be made counts as none.
    }
    if (!pass) return;
    struct Release {
        CpuContext*& held;
        ~Release() { held = nullptr; }
    } release{slot.context};
    slot.context = pass.get();
    slot.factor = context.DownsampleFactor();
    const double middle = from + (to - from) * 0.5;
    if (!context.DownsampleSource(0, slot.factor, &pass->fullImage, progress, from, middle)) Fail();
    pass->BeginFrame(false);
    reduced(*pass);
    // The band loop catches what a band throws; a loop that stopped part-way has left the image
    // half done, which the caller must hear about rather than take for a finished pass.
    if (!context.ForEachTile(0, 0, tile, tool, progress, middle, to)) Fail();
}

FloatBufferRGBA& FreshTempBuffer(CpuContext& context) {
    context.FreeTempBuffers();
    FloatBufferRGBA* buffer = context.AllocTempBuffer(0, 0);
    if (!buffer) Fail();
    return *buffer;
}

FloatBufferRGBA& ReadOwnBand(CpuContext& tile) {
    FloatBufferRGBA& own = FreshTempBuffer(tile);
    const VirtualImageBuffer* whole = tile.ScratchImage(0);
    if (!whole) Fail();
    const VirtualImageBuffer::Rect band{tile.tileOrigin.x, tile.tileOrigin.y, tile.tileOrigin.x + tile.fullImage.width,
                                        tile.tileOrigin.y + tile.fullImage.height};
    if (!whole->ReadRegion(band, own)) Fail();
    return own;
}

KernelRegion ScaleUpReduced(CpuContext& tile, CpuContext* pass, int32_t factor) {
    const KernelRegion region = PointTool::OpenStepOrThrow(tile);
    if (!pass) Fail();
    const FloatBufferRGBA* reduced = pass->CurrentImage();
    PixelRect from;
    tile.ScaledTileRect(factor, from);
    // A thin last band can round to no rows of the reduced image, or to rows past its end; it then
    // takes the reduced image's nearest row (or column) rather than being left without the effect.
    from.x0 = std::clamp(from.x0, 0, std::max(reduced->width - 1, 0));
    from.y0 = std::clamp(from.y0, 0, std::max(reduced->height - 1, 0));
    from.x1 = std::clamp(from.x1, from.x0 + 1, std::max(reduced->width, from.x0 + 1));
    from.y1 = std::clamp(from.y1, from.y0 + 1, std::max(reduced->height, from.y0 + 1));
    const PixelRect to{region.x0, region.y0, region.x1, region.y1};
    if (!tile.Resize(reduced, from, region.source, to)) Fail();
    return region;
}

double LimitBlurSize(double size) {
    if (std::isnan(size)) return 0.0;
    return std::min(size, kMaxBlurSize);
}

void Blur(CpuContext& context, double size, bool skipY, bool skipX) {
    if (!context.RecursiveGaussian(LimitBlurSize(size), skipY, skipX)) Fail();
}

}  // namespace ReducedCopy
