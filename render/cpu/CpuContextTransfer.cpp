// CpuContext frame transfers: host frames (BufferDesc) into float images and back out.
#include <algorithm>
#include <cstdint>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/imaging/BufferDesc.h"
#include "platform/imaging/ImageAlloc.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/CpuContext.h"

namespace {

// How the processor path carries a format; the half-float formats belong to the graphics card.
enum class Carry { Integer, FloatRGB, FloatRGBA, FloatLum, Refused };

Carry CarryOf(int32_t format) {
    switch (format) {
        case kFormatRGB8: case kFormatRGBA8: case kFormatARGB8: case kFormatBGRA8:
        case kFormatRGB16: case kFormatRGBA16: case kFormatARGB16:
        case kFormatGray8: case kFormatGray16:
            return Carry::Integer;
        case kFormatRGBFloat: return Carry::FloatRGB;
        case kFormatRGBAFloat: case kFormatARGBFloat: case kFormatBGRAFloat: return Carry::FloatRGBA;
        case kFormatGrayFloat: return Carry::FloatLum;
        default: return Carry::Refused;
    }
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    if (r.x0 >= r.x1 || r.y0 >= r.y1) r = {};
    return r;
}

void SetRect(KernelRegion& r, const PixelRect& q) {
    r.x0 = q.x0;
    r.y0 = q.y0;
    r.x1 = q.x1;
    r.y1 = q.y1;
}

// Image pixel (x, y) goes to descriptor pixel (x, y): the region cut to the output rectangle and to
// the descriptor.
void CutToDelivery(KernelRegion& r, const PixelRect& outputRect, const BufferDesc& desc) {
    const PixelRect rect = Intersect({r.x0, r.y0, r.x1, r.y1}, outputRect);
    SetRect(r, Intersect(rect, {0, 0, desc.width, desc.height}));
}

// The region into the descriptor by its format; image (x, y) goes to descriptor
// (x + posX - region.x0, y + posY - region.y0). Integer frames must be clamped to 0..1 first
// (ClampsFirst).
void WriteFrame(const KernelRegion& region, const BufferDesc& desc, Carry carry, int posX, int posY) {
    switch (carry) {
        case Carry::Integer: CpuRender::ConvertToInt(region, desc, posX, posY); break;
        case Carry::FloatRGB: CpuRender::CopyToRGB(region, desc, posX, posY); break;
        case Carry::FloatRGBA: CpuRender::CopyToRGBA(region, desc, posX, posY); break;
        case Carry::FloatLum: CpuRender::CopyToLum(region, desc, posX, posY); break;
        case Carry::Refused: break;
    }
}

// Integer frames take values clamped to 0..1; the four-channel 8-bit conversion clamps as it rounds,
// to the same codes, so a region nothing reads after needs no clamp of its own.
bool ClampsFirst(const BufferDesc& desc, Carry carry) { return carry == Carry::Integer && BytesPerPixel(desc.format) != 4; }

// The descriptor's gain, order and clamp on the region (the clamp only where needed when the region
// is discarded after), then the region into the descriptor at the same place.
void Deliver(const KernelRegion& region, const BufferDesc& desc, Carry carry, bool discarded) {
    if (desc.gain != 1.0f) {
        const float m[4] = {desc.gain, desc.gain, desc.gain, 1.0f};
        CpuRender::MulVec(region, m);
    }
    if (desc.channelOrder != 0) CpuRender::Swizzle(region, desc.channelOrder);
    if (discarded ? ClampsFirst(desc, carry) : carry == Carry::Integer) CpuRender::Saturate(region, 0.0f, 1.0f);
    WriteFrame(region, desc, carry, region.x0, region.y0);
}

}  // namespace

bool CpuContext::CheckDescriptor(const BufferDesc& desc) {
    if (desc.HoldsFrame()) return true;
    // A descriptor that names no pixels describes nothing to transfer and is no error; one that
    // names pixels it cannot hold is refused and reported.
    if (desc.pixels && desc.width != 0 && desc.height != 0) PushError("Frame descriptor cannot hold its frame", 0);
    return false;
}

bool CpuContext::LoadImage(const BufferDesc& desc, FloatBufferRGBA& target, const PixelRect* sourceRect,
                           const PixelRect* targetRect, bool allocate) {
    try {
        Kernels();
        if (!CheckDescriptor(desc)) return false;
        // A refused format leaves the target as it was, its size included.
        const Carry carry = CarryOf(desc.format);
        if (carry == Carry::Refused) return false;
        if (&target == &fullImage) loadedCodes_ = kNoCodes;  // the caller notes what it loaded
        if (allocate && !target.AllocatePixels(desc.width, desc.height, true)) return false;

        KernelRegion region;
        region.source = region.destination = &target;
        region.ClipToBuffers();
        if (targetRect) SetRect(region, Intersect(*targetRect, {region.x0, region.y0, region.x1, region.y1}));
        if (!region.IsValid()) return true;  // nothing of the target to fill
        // Image row y reads descriptor row y + posY - y0 from column posX on; the kernels skip rows
        // and columns that fall outside the descriptor.
        const int posX = sourceRect ? sourceRect->x0 : 0;
        const int posY = sourceRect ? sourceRect->y0 : 0;

        switch (carry) {
            case Carry::Integer: CpuRender::ConvertFromInt(region, desc, posX, posY); break;
            case Carry::FloatRGB:
                CpuRender::CopyFromRGB(region, desc, posX, posY);
                CpuRender::SetAlpha(region, 1.0f);
                break;
            case Carry::FloatRGBA: CpuRender::CopyFromRGBA(region, desc, posX, posY); break;
            case Carry::FloatLum: CpuRender::CopyFromLum(region, desc, posX, posY); break;
            case Carry::Refused: return false;
        }
        if (desc.channelOrder != 0) CpuRender::Swizzle(region, desc.channelOrder);
        if (desc.gain != 1.0f) {
            const float m[4] = {desc.gain, desc.gain, desc.gain, 1.0f};
            CpuRender::MulVec(region, m);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CpuContext::SetInputImage(const BufferDesc& desc) {
    inputPending_ = false;
    loadedCodes_ = kNoCodes;
    if (!LoadImage(desc, fullImage, nullptr, nullptr, true)) return false;
    NoteFrameSize(desc.width, desc.height);
    NoteLoadedCodes(desc);
    return true;
}

void CpuContext::NoteLoadedCodes(const BufferDesc& desc) {
    loadedCodes_ = CarryOf(desc.format) == Carry::Integer && desc.gain == 1.0f && desc.channelOrder == 0 ? desc.format : kNoCodes;
}

bool CpuContext::DeferInputImage(const BufferDesc& desc, bool fromLinear, bool keep) {
    inputPending_ = false;
    try {
        Kernels();
        // What LoadImage refuses, refused now: a failed load leaves the frame as it was.
        if (!CheckDescriptor(desc) || CarryOf(desc.format) == Carry::Refused) return false;
        if (!Imaging::FloatC4Fits(desc.width, desc.height)) return false;
        NoteFrameSize(desc.width, desc.height);
        if (keep) {
            if (!fullImage.AllocatePixels(desc.width, desc.height, true)) return false;
        } else if (fullImage.width != desc.width || fullImage.height != desc.height) {
            // Storage of another size goes now; the frame's own is made when a step needs it.
            fullImage.FreePixels();
            fullImage.width = desc.width;
            fullImage.height = desc.height;
        }
    } catch (...) {
        return false;
    }
    pendingInput_ = desc;
    pendingFromLinear_ = fromLinear;
    pendingKept_ = keep;
    inputPending_ = true;
    return true;
}

void CpuContext::NoteFrameSize(int32_t width, int32_t height) {
    if (width == poolWidth_ && height == poolHeight_) return;
    poolWidth_ = width;
    poolHeight_ = height;
    // Buffers sized for the last frame would only be made again: their memory goes back now.
    ResetOperationState();
    free_.clear();
    for (auto& band : bandContexts_) {
        band->free_.clear();
        band->inputRows_.FreePixels();
    }
}

bool CpuContext::ReserveInputImage() {
    if (fullImage.pixels) return true;
    const int32_t width = fullImage.width, height = fullImage.height;
    if (fullImage.AllocatePixels(width, height, true)) return true;
    PushError("Can't allocate render buffer", 0);
    ForgetInput();  // a frame without storage is no frame to render
    return false;
}

void CpuContext::ForgetInput() {
    inputPending_ = false;
    loadedCodes_ = kNoCodes;
    fullImage.FreePixels();
}

bool CpuContext::CopiesUnchanged(const BufferDesc& desc) {
    // Kernels load and store unaligned, so a float's alignment (the descriptor's own) is enough.
    return CarryOf(desc.format) == Carry::FloatRGBA && desc.gain == 1.0f && desc.channelOrder == 0 &&
           desc.RowBytes() <= INT32_MAX;
}

bool CpuContext::LoadInputRows(const BufferDesc& desc, bool fromLinear, int32_t y0, int32_t y1) {
    loadedCodes_ = kNoCodes;
    if (hostRows_) return true;  // the band reads them where they lie
    // Image row y reads descriptor row y: the source rectangle starts where the target's does.
    const PixelRect rows{0, y0, fullImage.width, y1};
    if (!LoadImage(desc, fullImage, &rows, &rows, false)) return false;
    if (fromLinear) return FromLinearRows(fullImage, rows);
    // Rows past the frame's own are not loaded: their codes would not be the frame's.
    if (y1 <= desc.height && fullImage.width <= desc.width) NoteLoadedCodes(desc);
    return true;
}

bool CpuContext::CompleteInputLoad() {
    if (!inputPending_) return true;
    if (!ReserveInputImage()) return false;
    inputPending_ = false;
    loadedCodes_ = kNoCodes;
    if (!LoadImage(pendingInput_, fullImage, nullptr, nullptr, false)) return false;
    if (pendingFromLinear_) return FromLinearFull();
    NoteLoadedCodes(pendingInput_);
    return true;
}

bool CpuContext::SetInputRegion(const BufferDesc& desc, int originX, int originY) {
    inputPending_ = false;
    loadedCodes_ = kNoCodes;
    // A tile placed where its far edge leaves the int range lies in no image.
    if (int64_t{originX} + desc.width > INT32_MAX || int64_t{originY} + desc.height > INT32_MAX) return false;
    const PixelRect source{originX, originY, originX + desc.width, originY + desc.height};
    return LoadImage(desc, fullImage, &source, nullptr, false);
}

bool CpuContext::GetOutputImage(const BufferDesc& desc, const PixelRect& outputRect, bool discarded) {
    try {
        Kernels();
        if (!CheckDescriptor(desc)) return false;
        const Carry carry = CarryOf(desc.format);
        if (carry == Carry::Refused) return false;
        KernelRegion region;
        if (!BeginOp(region, true)) return false;
        // Before any operation of the frame the result is the base image itself, which must not be
        // changed: the steps below then work on the fresh buffer BeginOp handed out.
        if (region.source != region.destination) {
            CpuRender::CopyBuffer(region, false);
            region.source = region.destination;
        }
        // A result made in the host frame itself (a band's first result, a lent frame) is there already:
        // it is only made finite where it lies, as the copy would (a band's rows are still in the cache).
        const bool inPlace = CopiesUnchanged(desc) && region.destination->pixels == desc.pixels &&
                             region.destination->rowBytes == desc.RowBytes();
        CutToDelivery(region, outputRect, desc);
        if (!region.IsValid()) return true;
        if (inPlace) {
            CpuRender::KeepFinite(region);
            return true;
        }

        Deliver(region, desc, carry, discarded);
        return true;
    } catch (...) {
        return false;
    }
}

bool CpuContext::GetOutputImageFrom(const FloatBufferRGBA& image, const BufferDesc& desc, const PixelRect& outputRect) {
    FloatBufferRGBA_IPP* copy = nullptr;
    try {
        Kernels();
        if (!CheckDescriptor(desc)) return false;
        const Carry carry = CarryOf(desc.format);
        if (carry == Carry::Refused) return false;
        KernelRegion region;
        region.source = region.destination = const_cast<FloatBufferRGBA*>(&image);
        region.ClipToBuffers();
        CutToDelivery(region, outputRect, desc);
        if (!region.IsValid()) return true;
        // Only a gain, an order or a clamp needs a copy of its own to work on.
        if (desc.gain != 1.0f || desc.channelOrder != 0 || ClampsFirst(desc, carry)) {
            copy = AcquireBuffer(image.width, image.height);
            if (!copy) return false;
        }
        // A host's tiles: one region of the whole team, as their intake has (see PieceWorkers), each
        // thread taking its rows through every step.
        const int64_t pixels = int64_t{region.x1 - region.x0} * (region.y1 - region.y0);
        Imaging::SplitRows(PieceWorkers(pixels, 1), region.y0, region.y1, [&](int y0, int y1) {
            KernelRegion rows = region;
            rows.y0 = y0;
            rows.y1 = y1;
            if (copy) {
                rows.destination = copy;
                CpuRender::CopyBuffer(rows, false);
                rows.source = copy;
            }
            Deliver(rows, desc, carry, true);
        });
        ReleaseBuffer(copy);
        return true;
    } catch (...) {
        ReleaseBuffer(copy);
        return false;
    }
}

bool CpuContext::CopyToBufferDesc(const BufferDesc& desc, int x, int y) {
    const Carry carry = CarryOf(desc.format);
    if (carry == Carry::Refused) return false;
    try {
        Kernels();
        if (!CheckDescriptor(desc)) return false;
        FloatBufferRGBA* image = CurrentImage();
        KernelRegion region;
        region.source = region.destination = image;
        // Image pixel (x + i, y + j) goes to descriptor pixel (i, j); only what both hold is written.
        SetRect(region, Intersect({x, y, x + desc.width, y + desc.height}, {0, 0, image->width, image->height}));
        if (region.IsValid()) WriteFrame(region, desc, carry, region.x0 - x, region.y0 - y);
        return true;
    } catch (...) {
        return false;
    }
}

void CpuContext::CopyAlpha() {
    if (!currentDestination_) return;
    Kernels();
    KernelRegion region;
    region.source = &fullImage;
    region.destination = currentDestination_;
    region.ClipToBuffers();
    CpuRender::CopyAlpha(region);
}

bool CpuContext::CopyTo(FloatBufferRGBA& target, const PixelRect& rect) {
    Kernels();
    FloatBufferRGBA* source = ReadImage();
    if (rect.x0 < 0 || rect.y0 < 0) return false;
    if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0) return true;
    if (!target.EnsureSize(rect.x1, rect.y1, true)) return false;
    KernelRegion region;
    region.source = source;
    region.destination = &target;
    // Only what the source holds is copied; the rest of the target keeps its pixels.
    SetRect(region, Intersect(rect, {0, 0, source->width, source->height}));
    CpuRender::CopyBuffer(region, false);
    return true;
}
