// CpuContext whole-image passes: images kept on disk as scratch images and run band by band.
#include <algorithm>
#include <cstdint>
#include <new>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/imaging/BufferDesc.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/TiledBands.h"

namespace {

void Report(TileProgressFn progress, double fraction) {
    // A null progress function is allowed and simply skipped.
    if (progress) progress(fraction);
}

// d.a = s.a over the rectangle both images hold.
void CopyAlphaOver(FloatBufferRGBA& from, FloatBufferRGBA& to) {
    KernelRegion r;
    r.source = &from;
    r.destination = &to;
    r.ClipToBuffers();
    CpuRender::CopyAlpha(r);
}

}  // namespace

VirtualImageBuffer* CpuContext::ScratchImage(int index) {
    // Out-of-range indices give null.
    if (index < 0 || index >= kScratchCount) return nullptr;
    // The budget follows the band budget, which the engine sets at start-up.
    scratchMemory_.SetLimit(static_cast<size_t>(kScratchMemoryBands * BandPixelBudget()) * sizeof(FloatPixelRGBA));
    if (!scratch_[index]) {
        // If allocation fails the slot stays empty and the method returns null; the next call
        // tries again. All scratch images draw on the one scratchMemory_ pool.
        scratch_[index].reset(new (std::nothrow) VirtualImageBuffer);
        if (scratch_[index]) scratch_[index]->UseMemory(&scratchMemory_);
    }
    return scratch_[index].get();
}

void CpuContext::ReleaseScratchImages() {
    // Each image is freed; a later ScratchImage call creates a fresh, empty one.
    for (auto& image : scratch_) image.reset();
}

bool CpuContext::ForEachTile(int source, int destination, TileCallback callback, void* userData, TileProgressFn progress,
                             double from, double to) {
    // Bands are sized by the band budget, and the results go to destination.
    return ForEachBand(source, destination, callback, userData, progress, from, to, false);
}

bool CpuContext::ForWholeImage(int index, TileCallback callback, void* userData, TileProgressFn progress, double from,
                               double to) {
    // A single band covering the full height, written back in place.
    return ForEachBand(index, index, callback, userData, progress, from, to, true);
}

bool CpuContext::ForEachBand(int source, int destination, TileCallback callback, void* userData, TileProgressFn progress,
                             double from, double to, bool oneBand) {
    // A negative destination means nothing is written back, as DownsampleSource uses.
    if (source < 0 || source >= kScratchCount || destination >= kScratchCount) return false;
    // The whole-image size and tile origin describe this loop only: left standing, they would make
    // every later render on this context place its geometry for this image.
    struct LoopState {
        CpuContext& c;
        // Runs on every exit, including early false returns and caught exceptions.
        ~LoopState() {
            c.wholeSize = {};
            c.tileOrigin = {};
        }
    } state{*this};
    try {
        VirtualImageBuffer* whole = ScratchImage(source);
        if (!whole) return false;
        wholeSize.width = whole->width;
        wholeSize.height = whole->height;
        VirtualImageBuffer* target = nullptr;
        if (destination == source) {
            target = whole;
        } else if (destination >= 0) {
            target = ScratchImage(destination);
            // For a separate destination, the source image is first stored into it; each band's
            // result then overwrites its rows.
            if (!target || !target->StoreImage(*whole)) return false;
        }
        const int32_t w = whole->width, h = whole->height;
        // A zero-height image gives zero bands, and the loop is refused.
        const BandLayout bands = oneBand ? BandLayout{h, h > 0 ? 1 : 0} : ComputeBandLayout(w, h, BandPixelBudget());
        if (bands.bandCount <= 0) return false;
        VirtualImageBuffer::Rect band{0, 0, w, 0};
        FloatBufferRGBA loadedAlpha;
        for (int32_t i = 0; i < bands.bandCount; ++i) {
            // In 64 bits: the band after the last may begin beyond the int range.
            const int64_t top = int64_t{i} * bands.bandHeight;
            band.top = static_cast<int32_t>(top);
            // The last band always ends at h. For h = 1000 and band height 300, the bands are
            // 0–300, 300–600, 600–900 and 900–1000.
            band.bottom = i == bands.bandCount - 1 ? h : static_cast<int32_t>(std::min<int64_t>(top + bands.bandHeight, h));
            tileOrigin.x = 0;
            tileOrigin.y = band.top;
            // Progress maps onto from..to: with from 0.2, to 0.6 and 4 bands, the first band
            // reports 0.2 before and 0.3 after.
            Report(progress, from + static_cast<double>(i) / bands.bandCount * (to - from));
            // The band replaces fullImage, and the frame is then set up on it.
            if (!whole->ReadRegion(band, fullImage)) return false;
            BeginFrame(false);
            // Kept aside: some passes use the loaded band as their scratch.
            const bool keepAlpha = target && keepLoadedAlpha;
            if (keepAlpha) {
                if (!loadedAlpha.EnsureSize(fullImage.width, fullImage.height, false)) return false;
                CopyAlphaOver(fullImage, loadedAlpha);
            }
            callback(*this, userData);
            if (keepAlpha) CopyAlphaOver(loadedAlpha, *CurrentImage());
            // What is written back is the current image after the callback, not fullImage.
            if (target && !target->WriteRegion(band, *CurrentImage())) return false;
            Report(progress, from + static_cast<double>(i + 1) / bands.bandCount * (to - from));
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CpuContext::CopyScratch(int source, int destination, TileProgressFn progress, double from, double to) {
    // Each band is copied unchanged; since a distinct destination is first stored from the source,
    // the result is a full copy.
    return ForEachTile(source, destination, &CpuContext::Duplicate, nullptr, progress, from, to);
}

int32_t CpuContext::DownsampleFactor() const {
    // Within a band loop the whole image of the loop; outside one the whole image the render engine
    // keeps in its tiled source.
    int32_t w = wholeSize.width, h = wholeSize.height;
    // Fallback order: the loop's whole image, then the tiled source scratch image, then the loaded
    // image itself.
    if ((w == 0 || h == 0) && tiledSourceIndex >= 0 && tiledSourceIndex < kScratchCount && scratch_[tiledSourceIndex]) {
        w = scratch_[tiledSourceIndex]->width;
        h = scratch_[tiledSourceIndex]->height;
    }
    if (w == 0 || h == 0) {
        w = fullImage.width;
        h = fullImage.height;
    }
    return DownsampleFactorFor(w, h);
}

void CpuContext::ScaledTileRect(int32_t factor, PixelRect& rect) const {
    // The scaled tile uses the current band's origin and fullImage's size, which within a loop is
    // the band.
    const TileRect r = ScaleTileRect(factor, tileOrigin.x, tileOrigin.y, fullImage.width, fullImage.height);
    rect = {r.x0, r.y0, r.x1, r.y1};
}

bool CpuContext::DownsampleSource(int source, int32_t factor, FloatBufferRGBA* image, TileProgressFn progress,
                                  double from, double to) {
    if (!image || factor <= 0) return false;
    const VirtualImageBuffer* whole = ScratchImage(source);
    if (!whole) return false;
    const double f = factor;
    // Sizes are rounded to nearest: width 1001 with factor 4 gives 250.
    if (!image->AllocatePixels(static_cast<int>(whole->width / f + 0.5), static_cast<int>(whole->height / f + 0.5), false))
        return false;
    DownsampleTarget target{factor, image};
    // With destination -1 no band is written back; each band only fills its part of image.
    ForEachTile(source, -1, &CpuContext::DownsampleToRGBA, &target, progress, from, to);
    return true;
}

void CpuContext::DownsampleToRGBA(CpuContext& context, void* userData) {
    try {
        const auto* target = static_cast<const DownsampleTarget*>(userData);
        // Halves once per loop step: factor 8 runs three 2× reductions (8, 4, 2), each with a
        // margin of the full factor.
        for (int32_t f = target->factor; f > 1; f /= 2) context.Downsample(2, 4, target->factor);
        PixelRect place;
        context.ScaledTileRect(target->factor, place);
        KernelRegion region;
        if (!context.BeginOp(region, true)) return;
        // The reduced band sits at the top-left of the current image, and it is written at place's
        // origin in the target.
        region.x0 = region.y0 = 0;
        region.x1 = place.x1 - place.x0;
        region.y1 = place.y1 - place.y0;
        if (!region.IsValid()) return;
        BufferDesc desc;
        desc.format = kFormatRGBAFloat;
        desc.pixels = target->image->pixels;
        desc.width = target->image->width;
        desc.height = target->image->height;
        // The target's stride is counted in pixels, derived from its row bytes.
        desc.stride = target->image->rowBytes / static_cast<int32_t>(sizeof(FloatPixelRGBA));
        CpuRender::CopyToRGBA(region, desc, place.x0, place.y0);
    } catch (...) {
        // That band of the reduced copy stays unwritten.
    }
}
