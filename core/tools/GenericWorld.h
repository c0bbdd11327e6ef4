#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// One 32-bit word 0xAARRGGBB (memory bytes blue, green, red, alpha): the tool thumbnails.
struct Int8PixelARGB {
    uint32_t argb;
};
// Four 8-bit channels in the order red, green, blue, alpha.
struct Int8PixelRGBA {
    uint8_t r, g, b, a;
};
// Four floats red, green, blue, alpha; the working pixel of the processor renderer.
struct FloatPixelRGBA {
    float r, g, b, a;
};
static_assert(sizeof(Int8PixelARGB) == 4 && sizeof(Int8PixelRGBA) == 4 && sizeof(FloatPixelRGBA) == 16);

// An image of one pixel type that owns its pixels. Derived forms replace the allocation
// (the processor renderer's images come from the imaging kit's padded allocator).
template <class Pixel>
class GenericWorld {
public:
    Pixel* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    void* ownedPixels = nullptr;

    GenericWorld() = default;
    GenericWorld(const GenericWorld&) = delete;
    GenericWorld& operator=(const GenericWorld&) = delete;
    // Derived classes with their own allocator free their pixels in their own destructor;
    // this one frees what it allocated itself.
    virtual ~GenericWorld() { GenericWorld::FreePixels(); }

    // Sizes the image; pixels are zeroed on a new allocation and kept when the size is already held.
    // False, and no pixels, on a non-positive size or when memory runs out; never throws.
    virtual bool AllocatePixels(int w, int h, bool alignRows) {
        if (w <= 0 || h <= 0) return false;
        if (w == width && h == height && ownedPixels) return true;
        FreePixels();
        const size_t perRow = PixelsPerRow(w, alignRows);
        // Rows are addressed by an int byte count; an image whose rows exceed it cannot be held.
        if (perRow * sizeof(Pixel) > static_cast<size_t>(INT32_MAX)) return false;
        void* block = std::calloc(perRow * static_cast<size_t>(h), sizeof(Pixel));
        if (!block) return false;
        ownedPixels = block;
        pixels = static_cast<Pixel*>(block);
        width = w;
        height = h;
        rowBytes = static_cast<int32_t>(perRow * sizeof(Pixel));
        return true;
    }

    virtual void FreePixels() {
        std::free(ownedPixels);
        ownedPixels = nullptr;
        pixels = nullptr;
        width = height = rowBytes = 0;
    }

    // Grows to at least w x h; an image already that large is kept as it is.
    virtual bool EnsureSize(int w, int h, bool alignRows) {
        if (w <= width && h <= height) return true;
        return AllocatePixels(w, h, alignRows);
    }

    Pixel* Row(int y) { return reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * rowBytes); }
    const Pixel* Row(int y) const {
        return reinterpret_cast<const Pixel*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * rowBytes);
    }

    // Float form only (defined in core/imaging/FloatBufferRows.cpp). The row converters take count
    // pixels of row y from column x as four samples each, in the image's channel order; a negative x
    // shortens the run (the external row still starts at its first sample), the run stops at the
    // image's right edge, and a row outside the image is left alone.
    void ReadRow8(uint8_t* dst, int x, int y, int count) const;
    void ReadRow16(uint16_t* dst, int x, int y, int count) const;
    void WriteRow8(const uint8_t* src, int x, int y, int count);
    void WriteRow16(const uint16_t* src, int x, int y, int count);
    // Per-channel mean over [left, right) x [top, bottom) clipped to the image; zeros when empty.
    void AverageRect(int left, int top, int right, int bottom, float out[4]) const;

protected:
    // 4-byte pixels may pad rows to a multiple of 16 bytes; float rows are never padded.
    static size_t PixelsPerRow(int w, bool alignRows) {
        if constexpr (sizeof(Pixel) == 4) {
            if (alignRows) return ((static_cast<size_t>(w) * 4 + 15) / 16) * 4;
        }
        (void)alignRows;
        return static_cast<size_t>(w);
    }
};

using FloatBufferRGBA = GenericWorld<FloatPixelRGBA>;

template <> void FloatBufferRGBA::ReadRow8(uint8_t* dst, int x, int y, int count) const;
template <> void FloatBufferRGBA::ReadRow16(uint16_t* dst, int x, int y, int count) const;
template <> void FloatBufferRGBA::WriteRow8(const uint8_t* src, int x, int y, int count);
template <> void FloatBufferRGBA::WriteRow16(const uint16_t* src, int x, int y, int count);
template <> void FloatBufferRGBA::AverageRect(int left, int top, int right, int bottom, float out[4]) const;
