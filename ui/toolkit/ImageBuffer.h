#pragma once
#include "ui/toolkit/Geometry.h"

#include <cstddef>
#include <cstdint>

// Pixels are 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha in memory), not premultiplied.
// Opacities run 0..256: 256 and above writes the source unchanged, 255 writes its colour opaque,
// 1..254 blends by coverage, 0 draws nothing. A clip of null means the whole destination.
class ImageBuffer {
public:
    // Two-colour ramp of the gradient fills; writeColour and writeAlpha pick the bytes written.
    struct Gradient {
        uint32_t colour0 = 0;
        uint32_t colour1 = 0;
        bool writeColour = true;
        bool writeAlpha = true;
    };

    ImageBuffer() = default;
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept;
    virtual ~ImageBuffer();

    // Nothing when the size is unchanged; otherwise the old pixels go and the new ones are cleared
    // to transparent black. A size of 0 or below leaves the buffer empty; one whose byte count does
    // not fit a 32-bit signed count, or that cannot be had, throws App::ExceptionInfo {14}.
    virtual void Allocate(int width, int height, bool alignRows);
    // Grows to at least the asked size in each direction (contents lost when it grows).
    virtual void EnsureSize(int width, int height, bool alignRows);
    virtual void Free();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowBytes() const { return rowBytes_; }
    bool IsEmpty() const { return pixels_ == nullptr; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels_) + static_cast<ptrdiff_t>(y) * rowBytes_); }
    const uint32_t* Row(int y) const { return const_cast<ImageBuffer*>(this)->Row(y); }
    uint32_t PixelAt(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, uint32_t value) { Row(y)[x] = value; }

    // Copies packed RGB (alpha 255) or RGBA bytes to (x, y), growing the buffer to hold them.
    // bytes must hold width × height × 3 (or × 4) bytes; a negative position throws {14}.
    void SetPixels(const uint8_t* bytes, bool hasAlpha, int width, int height, int x, int y);
    // Loads one image of the program's "RGB"/"RGBA" resource format from its bytes: with width and
    // height both 0 they come from the big-endian header, otherwise there is none. Data shorter than
    // the pixels it declares throws {14}. Returns the size used.
    Point LoadFromResourceData(const uint8_t* data, size_t size, bool rgba, int width, int height, int x, int y);

    // Intersects rect with clip in place; true when the result is empty.
    static bool ClipRect(Rect& rect, const Rect& clip);
    // Cuts sourceRect to the source size (moving the destination by what goes at the left and top)
    // and then both to clip in destination coordinates; true when nothing remains.
    static bool ClipCopyRects(Rect& sourceRect, int sourceWidth, int sourceHeight, int& destX, int& destY, const Rect& clip);

    void Blit(const Rect& sourceRect, ImageBuffer& destination, int destX, int destY, int opacity, const Rect* clip) const;
    void BlendBuffer(const Rect& sourceRect, ImageBuffer& destination, int destX, int destY, int opacity, const Rect* clip) const;
    void PaintRectRGB(int left, int top, int right, int bottom, uint32_t colour);
    void FillRect(int left, int top, int right, int bottom, uint32_t colour, int opacity, const Rect* clip);
    void FrameRect(const Rect& rect, uint32_t colour, int thickness, int opacity, const Rect* clip);
    void TintRect(int left, int top, int right, int bottom, uint32_t colour, int amount, const Rect* clip);
    void FillHorizontalGradient(int left, int top, int right, int bottom, const Gradient& gradient, const Rect* clip);
    void FillVerticalGradient(int left, int top, int right, int bottom, const Gradient& gradient, const Rect* clip);
    // 3 × 3 blur (1 2 1 / 2 4 2 / 1 2 1) in place; outside the top and left counts as transparent black,
    // outside the bottom and right repeats the last row or column.
    void SoftenRect(int left, int top, int right, int bottom, const Rect* clip);
    void HalveSize(bool smooth);
    void StretchBlit(const ImageBuffer& source, const Rect& sourceRect, const Rect& destRect, const Rect* clip, bool smooth);

protected:
    // Takes over pixel memory made by a derived class (rows of rowBytes, cleared).
    void Adopt(uint32_t* pixels, int width, int height, int rowBytes);
    uint32_t* ReleasePixels();

private:
    int width_ = 0;
    int height_ = 0;
    int rowBytes_ = 0;
    uint32_t* pixels_ = nullptr;
};

// The low-pass of HalveSize along rows or down columns, in place; only for buffers wider (taller) than 10.
void HalfbandFilterRows(ImageBuffer& buffer);
void HalfbandFilterColumns(ImageBuffer& buffer);

// The 256 × 256 share table of the coverage blend: built once before drawing, freed at exit. Drawing
// builds it on first use when start-up has not.
void InitBlendTable();
void FreeBlendTable();
const uint8_t* BlendTable();

// Puts colour with coverage 0..255 into one destination pixel by the coverage rule.
uint32_t CoverageBlend(uint32_t destination, uint32_t colour, int coverage);
