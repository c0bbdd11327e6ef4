#pragma once
#include <cstddef>
#include <cstdint>

// Sample layout of a frame in a BufferDesc. The alpha-first and blue-first codes are the base layouts
// 1, 5, 8 and 11 with their channels in another order; the renderers reach them through channelOrder.
enum BufferFormat : int32_t {
    kFormatRGB8 = 0,
    kFormatRGBA8 = 1,
    kFormatARGB8 = 2,
    kFormatBGRA8 = 3,
    kFormatRGB16 = 4,
    kFormatRGBA16 = 5,
    kFormatARGB16 = 6,
    kFormatRGBHalf = 7,
    kFormatRGBAHalf = 8,
    kFormatARGBHalf = 9,
    kFormatRGBFloat = 10,
    kFormatRGBAFloat = 11,
    kFormatARGBFloat = 12,
    kFormatGray8 = 13,
    kFormatGray16 = 14,
    kFormatGrayHalf = 15,
    kFormatGrayFloat = 16,
    kFormatBGRAFloat = 17,
};
inline constexpr int32_t kBufferFormatCount = 18;

// Channel reordering applied after conversion on input and before conversion on output.
enum ChannelOrder : int32_t {
    kOrderNone = 0,
    kOrderFromAlphaFirst = 1,  // (c1, c2, c3, c0)
    kOrderSwapRB = 2,          // (c2, c1, c0, c3)
    kOrderToAlphaFirst = 3,    // (c3, c0, c1, c2)
    kOrderToBlueFirst = 4,     // same as kOrderSwapRB
};

// Bytes per pixel by format code; codes outside the table count as 4.
constexpr int BytesPerPixel(int32_t format) {
    constexpr int kBytes[kBufferFormatCount] = {3, 4, 4, 4, 6, 8, 8, 6, 8, 8, 12, 16, 16, 1, 2, 2, 4, 16};
    return format >= 0 && format < kBufferFormatCount ? kBytes[format] : 4;
}

// Bytes of one sample: what the pixel pointer must be aligned to.
constexpr int SampleBytes(int32_t format) {
    switch (format) {
        case kFormatRGB8: case kFormatRGBA8: case kFormatARGB8: case kFormatBGRA8: case kFormatGray8: return 1;
        case kFormatRGB16: case kFormatRGBA16: case kFormatARGB16: case kFormatRGBHalf: case kFormatRGBAHalf:
        case kFormatARGBHalf: case kFormatGray16: case kFormatGrayHalf: return 2;
        default: return 4;
    }
}

// One image in the caller's memory (or in a GL texture), as it crosses the engine's exports, the frame
// block and the renderers' loads and writes. The layout is a contract between separately built
// binaries: every field keeps its width and offset (checked below), and the reserved words stay 0.
struct BufferDesc {
    int32_t format = kFormatRGBA8;
    void* pixels = nullptr;      // row 0 is the row that comes first in memory
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;          // in pixels, not bytes
    float gain = 1.0f;           // on R, G, B only; skipped when exactly 1.0
    int32_t channelOrder = kOrderNone;
    float pixelAspect = 1.0f;
    int32_t texture = 0;         // GL rectangle texture holding the image instead of pixels; 0 = none
    float rangeMin = -1000.0f;
    float rangeMax = 1000.0f;
    void* reserved1 = nullptr;
    int32_t reserved2 = 0;

    int BytesPerPixel() const { return ::BytesPerPixel(format); }
    ptrdiff_t RowBytes() const { return static_cast<ptrdiff_t>(stride) * ::BytesPerPixel(format); }
    uint8_t* Row(int r) const { return static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(r) * RowBytes(); }
    // Bytes from the first to one past the last pixel, of a descriptor that holds its frame (HoldsFrame
    // checks the same product for overflow).
    size_t SpanBytes() const {
        return (static_cast<size_t>(height - 1) * static_cast<size_t>(stride) + static_cast<size_t>(width)) *
               static_cast<size_t>(BytesPerPixel());
    }

    // Whether any byte of this frame lies in the other (both hold their frames).
    bool SharesBytesWith(const BufferDesc& other) const {
        const auto begin = reinterpret_cast<uintptr_t>(pixels), otherBegin = reinterpret_cast<uintptr_t>(other.pixels);
        return begin < otherBegin + other.SpanBytes() && otherBegin < begin + SpanBytes();
    }

    // A gain scales a frame's colour as its codes need (16-bit codes to 0..1 and back); beyond that
    // it can only make colours infinite, and NaN or an infinity is no gain at all.
    static constexpr float kMaxGain = 65536.0f;
    bool GainUsable() const { return gain >= -kMaxGain && gain <= kMaxGain; }

    // The processor path writes only into a destination with a size and either pixels with a
    // stride or a texture.
    bool UsableAsDestination() const { return width != 0 && height != 0 && ((pixels && stride != 0) || texture != 0); }

    // The descriptor is all the engine knows of the caller's memory, so before any pixel is touched
    // it must at least be self-consistent: pixels set and aligned to the sample size, a positive size,
    // rows no shorter than the width, a usable gain, and a byte span that neither overflows nor wraps
    // the address space. A descriptor failing this is refused rather than read or written.
    bool HoldsFrame() const {
        if (!pixels || width <= 0 || height <= 0 || stride < width || !GainUsable()) return false;
        if (reinterpret_cast<uintptr_t>(pixels) % static_cast<uintptr_t>(SampleBytes(format)) != 0) return false;
        // Bytes from the first to one past the last pixel: ((height - 1) x stride + width) x bpp.
        uint64_t span = 0;
        if (__builtin_mul_overflow(static_cast<uint64_t>(height - 1), static_cast<uint64_t>(stride), &span) ||
            __builtin_add_overflow(span, static_cast<uint64_t>(width), &span) ||
            __builtin_mul_overflow(span, static_cast<uint64_t>(BytesPerPixel()), &span) ||
            span > static_cast<uint64_t>(PTRDIFF_MAX))
            return false;
        return reinterpret_cast<uintptr_t>(pixels) <= UINTPTR_MAX - static_cast<uintptr_t>(span);
    }
};

static_assert(sizeof(BufferDesc) == (sizeof(void*) == 8 ? 72 : 52), "72 bytes in 64-bit code, 52 in 32-bit code");
static_assert(offsetof(BufferDesc, format) == 0);
static_assert(offsetof(BufferDesc, pixels) == sizeof(void*));
static_assert(offsetof(BufferDesc, width) == 2 * sizeof(void*));
static_assert(offsetof(BufferDesc, height) == 2 * sizeof(void*) + 4);
static_assert(offsetof(BufferDesc, stride) == 2 * sizeof(void*) + 8);
static_assert(offsetof(BufferDesc, gain) == 2 * sizeof(void*) + 12);
static_assert(offsetof(BufferDesc, channelOrder) == 2 * sizeof(void*) + 16);
static_assert(offsetof(BufferDesc, pixelAspect) == 2 * sizeof(void*) + 20);
static_assert(offsetof(BufferDesc, texture) == 2 * sizeof(void*) + 24);
static_assert(offsetof(BufferDesc, rangeMin) == 2 * sizeof(void*) + 28);
static_assert(offsetof(BufferDesc, rangeMax) == 2 * sizeof(void*) + 32);
static_assert(sizeof(void*) != 8 || offsetof(BufferDesc, reserved1) == 56);
static_assert(sizeof(void*) != 8 || offsetof(BufferDesc, reserved2) == 64);
static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4);
