/*
 * Holds 32-bit pixels with blue in the low byte and alpha in the high byte, and draws into them:
 * copies, blends, fills, gradients, blurs and resizes. Each drawing routine first cuts its
 * rectangle to the buffer and an optional clip, through CutToBufferAndClip or, for two buffers,
 * CopyGeometry, so the pixel loops touch only rows and columns inside both. Partial coverage goes
 * through CoverageBlend, which for half-transparent destinations reads a process-wide 256 by 256
 * table built on first use and dropped by FreeBlendTable. Allocate throws App::ExceptionInfo when
 * memory or the 32-bit byte count runs out, and the loaders check sizes before writing.
 */
#include "ui/toolkit/ImageBuffer.h"

#include "platform/ExceptionInfo.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The row index is the result alpha minus 1 and the column the coverage minus 1; each entry is the
// colour's share of the blend out of 256.
std::unique_ptr<uint8_t[]> gBlendTable;

inline int B(uint32_t p) { return static_cast<int>(p & 0xFF); }
inline int G(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int R(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int A(uint32_t p) { return static_cast<int>(p >> 24); }
// Pack does not mask, so each argument must already lie in 0..255.
inline uint32_t Pack(int b, int g, int r, int a) {
    return static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(a) << 24);
}

// The rect cut to the buffer and to the clip (itself cut to the buffer); false when nothing is left.
bool CutToBufferAndClip(Rect& rect, const ImageBuffer& buffer, const Rect* clip) {
    Rect area = buffer.Bounds();
    if (clip) area = Intersect(area, *clip);
    // An empty rect or an empty area gives false before any intersection.
    if (rect.IsEmpty() || area.IsEmpty()) return false;
    rect = Intersect(rect, area);
    return !rect.IsEmpty();
}

// One pixel written at an opacity (see the header): nullopt-like false when nothing is written.
inline uint32_t ApplyOpacity(uint32_t destination, uint32_t colour, int opacity) {
    // At 256 the colour is copied with its own alpha, at 255 it is made opaque, and below that the
    // opacity alone is the coverage, ignoring the colour's alpha.
    if (opacity >= 256) return colour;
    if (opacity == 255) return colour | 0xFF000000u;
    return CoverageBlend(destination, colour, opacity);
}

// Geometry shared by Blit and BlendBuffer: source cut to the source, destination cut to the clip.
// Computed in 64 bits so that far-away caller coordinates cannot wrap around into the buffer.
bool CopyGeometry(const ImageBuffer& source, Rect sourceRect, const ImageBuffer& destination, int destX, int destY,
                  const Rect* clip, Rect& from, Point& to) {
    Rect area = destination.Bounds();
    if (clip) area = Intersect(area, *clip);
    if (area.IsEmpty() || sourceRect.IsEmpty() || source.IsEmpty()) return false;
    // Example: source left -5 with destX 10 starts at source column 0 and destination 15; if the
    // clip begins at 20, five more source columns are dropped and the copy lands at 20.
    int64_t sl = sourceRect.left, st = sourceRect.top, sr = sourceRect.right, sb = sourceRect.bottom;
    int64_t dx = destX, dy = destY;
    if (sl < 0) { dx -= sl; sl = 0; }
    if (st < 0) { dy -= st; st = 0; }
    sr = std::min<int64_t>(sr, source.Width());
    sb = std::min<int64_t>(sb, source.Height());
    if (sl >= sr || st >= sb) return false;
    if (dx < area.left) { sl += area.left - dx; dx = area.left; }
    if (dy < area.top) { st += area.top - dy; dy = area.top; }
    // The width is capped both by the source's right edge and by the room left in the area.
    sr = std::min<int64_t>(sr, sl + (area.right - dx));
    sb = std::min<int64_t>(sb, st + (area.bottom - dy));
    if (sl >= sr || st >= sb) return false;
    // Both results now lie inside the buffers, so they fit in int again.
    from = {static_cast<int>(sl), static_cast<int>(st), static_cast<int>(sr), static_cast<int>(sb)};
    to = {static_cast<int>(dx), static_cast<int>(dy)};
    return true;
}

}  // namespace

void InitBlendTable() {
    // Built once; a failed allocation throws and leaves no table.
    if (gBlendTable) return;
    gBlendTable.reset(new (std::nothrow) uint8_t[256 * 256]);
    if (!gBlendTable) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    // Entry (r, c) is (c + 1) x 256 / (r + 1) capped at 255 when c < r, else 255: for result alpha
    // 192 and coverage 128 it is 128 x 256 / 192 = 170.
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            gBlendTable[r * 256 + c] = static_cast<uint8_t>(c < r ? std::min(255, (c + 1) * 256 / (r + 1)) : 255);
}

// After freeing, the next BlendTable call builds the table again.
void FreeBlendTable() { gBlendTable.reset(); }

const uint8_t* BlendTable() {
    InitBlendTable();
    return gBlendTable.get();
}

uint32_t CoverageBlend(uint32_t destination, uint32_t colour, int coverage) {
    const int a = coverage;
    // Zero coverage keeps the destination; full coverage or a transparent destination takes the
    // colour's RGB with the coverage as alpha.
    if (a <= 0) return destination;
    const int da = A(destination);
    if (a >= 255 || da == 0) return (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(std::min(a, 255)) << 24);
    int share;
    int resultAlpha;
    if (da == 255) {
        share = a;
        resultAlpha = 255;
    } else {
        // Over a partly transparent destination the alphas add the coverage to the uncovered part
        // of the destination: coverage 128 over alpha 128 gives 128 + 64 = 192, and the colour's
        // share is 170/256, about 128/192.
        resultAlpha = a + (((256 - a) * da) >> 8);
        share = BlendTable()[(resultAlpha - 1) * 256 + (a - 1)];
    }
    // Arithmetic shifts floor negative differences, so the result stays between the two colours.
    const int b = B(destination) + (((B(colour) - B(destination)) * share) >> 8);
    const int g = G(destination) + (((G(colour) - G(destination)) * share) >> 8);
    const int r = R(destination) + (((R(colour) - R(destination)) * share) >> 8);
    return Pack(b, g, r, resultAlpha);
}

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept {
    // ReleasePixels leaves the source empty with every size 0.
    const int w = other.width_, h = other.height_, rowBytes = other.rowBytes_;
    Adopt(other.ReleasePixels(), w, h, rowBytes);
}

ImageBuffer::~ImageBuffer() { ImageBuffer::Free(); }

void ImageBuffer::Allocate(int width, int height, bool alignRows) {
    // A same-size request keeps the pixels and ignores alignRows; sizes of 0 or less leave the
    // buffer empty.
    if (width == width_ && height == height_) return;
    Free();
    if (width <= 0 || height <= 0) return;
    // Aligned rows round the width up to a multiple of four pixels: width 10 gives 12 pixels, 48
    // bytes per row.
    const int64_t rowPixels = alignRows ? (static_cast<int64_t>(width) + 3) / 4 * 4 : width;
    const int64_t rowBytes = rowPixels * 4;
    // The byte count is a 32-bit signed value wherever buffers are described; larger is refused, not wrapped.
    if (rowBytes > INT_MAX / height) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "image buffer too large");
    const int64_t total = rowBytes * height;
    // The trailing () zero-fills the pixels; Free above has already left the buffer empty if this
    // throws.
    auto* memory = new (std::nothrow) uint32_t[static_cast<size_t>(total / 4)]();
    if (!memory) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    Adopt(memory, width, height, static_cast<int>(rowBytes));
}

void ImageBuffer::EnsureSize(int width, int height, bool alignRows) {
    // Only grows: a 100 x 50 buffer asked for 80 x 60 becomes 100 x 60, and any growth reallocates
    // through Allocate, dropping the old pixels.
    const int w = std::max(width_, width);
    const int h = std::max(height_, height);
    if (w != width_ || h != height_) Allocate(w, h, alignRows);
}

void ImageBuffer::Free() { delete[] ReleasePixels(); }

void ImageBuffer::Adopt(uint32_t* pixels, int width, int height, int rowBytes) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    rowBytes_ = rowBytes;
}

uint32_t* ImageBuffer::ReleasePixels() {
    uint32_t* p = pixels_;
    pixels_ = nullptr;
    width_ = height_ = rowBytes_ = 0;
    return p;
}

void ImageBuffer::SetPixels(const uint8_t* bytes, bool hasAlpha, int width, int height, int x, int y) {
    if (width <= 0 || height <= 0 || !bytes) return;
    // x + width and y + height must fit in int because they become the needed buffer size.
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + width > INT_MAX || static_cast<int64_t>(y) + height > INT_MAX)
        throw App::ExceptionInfo(App::ExceptionInfo::kResource, "image position out of range");
    EnsureSize(x + width, y + height, false);
    if (IsEmpty()) return;
    const int step = hasAlpha ? 4 : 3;
    for (int row = 0; row < height; ++row) {
        // Input rows are tightly packed, width times 3 or 4 bytes, in R, G, B (, A) order; without
        // alpha each pixel gets 255.
        const uint8_t* s = bytes + static_cast<size_t>(row) * width * step;
        uint32_t* d = Row(y + row) + x;
        for (int col = 0; col < width; ++col, s += step)
            d[col] = Pack(s[2], s[1], s[0], hasAlpha ? s[3] : 255);
    }
}

Point ImageBuffer::LoadFromResourceData(const uint8_t* data, size_t size, bool rgba, int width, int height, int x, int y) {
    size_t offset = 0;
    // When both sizes are 0 the data starts with an 8-byte header holding width then height, each
    // big-endian.
    if (width == 0 && height == 0) {
        if (!data || size < 8) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "image resource without header");
        auto be = [&](size_t at) {
            return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) | data[at + 3];
        };
        const uint32_t w = be(0), h = be(4);
        if (w > INT_MAX || h > INT_MAX) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "image resource size out of range");
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        offset = 8;
    }
    if (width < 0 || height < 0) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "image resource size out of range");
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (rgba ? 4u : 3u);
    // size - offset cannot wrap because the header branch already required at least 8 bytes, and
    // the 64-bit product keeps large sizes from wrapping.
    if (!data || size - offset < needed) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "image resource shorter than its size");
    SetPixels(data + offset, rgba, width, height, x, y);
    // Returns the size actually written, which is the header's when one was read.
    return {width, height};
}

bool ImageBuffer::ClipRect(Rect& rect, const Rect& clip) {
    // Returns true when nothing is left; an empty clip empties the rect.
    if (!rect.IsEmpty()) rect = clip.IsEmpty() ? Rect{} : Intersect(rect, clip);
    return rect.IsEmpty();
}

// Same cutting as CopyGeometry, but with the source size and clip given directly and true meaning
// nothing is left to copy.
bool ImageBuffer::ClipCopyRects(Rect& sourceRect, int sourceWidth, int sourceHeight, int& destX, int& destY, const Rect& clip) {
    int64_t sl = sourceRect.left, st = sourceRect.top, sr = std::min(sourceRect.right, sourceWidth), sb = std::min(sourceRect.bottom, sourceHeight);
    int64_t dx = destX, dy = destY;
    if (sl < 0) { dx -= sl; sl = 0; }
    if (st < 0) { dy -= st; st = 0; }
    if (sl >= sr || st >= sb || clip.IsEmpty()) return true;
    if (dx < clip.left) { sl += clip.left - dx; dx = clip.left; }
    if (dy < clip.top) { st += clip.top - dy; dy = clip.top; }
    sr = std::min<int64_t>(sr, sl + (clip.right - dx));
    sb = std::min<int64_t>(sb, st + (clip.bottom - dy));
    if (sl >= sr || st >= sb) return true;
    sourceRect = {static_cast<int>(sl), static_cast<int>(st), static_cast<int>(sr), static_cast<int>(sb)};
    destX = static_cast<int>(dx);
    destY = static_cast<int>(dy);
    return false;
}

void ImageBuffer::Blit(const Rect& sourceRect, ImageBuffer& destination, int destX, int destY, int opacity, const Rect* clip) const {
    Rect from;
    Point to;
    if (opacity <= 0 || !CopyGeometry(*this, sourceRect, destination, destX, destY, clip, from, to)) return;
    const int w = from.Width();
    for (int row = 0; row < from.Height(); ++row) {
        const uint32_t* s = Row(from.top + row) + from.left;
        uint32_t* d = destination.Row(to.y + row) + to.x;
        // Full opacity copies raw pixels, alpha included; memmove keeps the row correct even when
        // source and destination overlap within it.
        if (opacity >= 256)
            std::memmove(d, s, static_cast<size_t>(w) * 4);
        else
            for (int i = 0; i < w; ++i) d[i] = ApplyOpacity(d[i], s[i], opacity);
    }
}

void ImageBuffer::BlendBuffer(const Rect& sourceRect, ImageBuffer& destination, int destX, int destY, int opacity, const Rect* clip) const {
    Rect from;
    Point to;
    if (opacity <= 0 || !CopyGeometry(*this, sourceRect, destination, destX, destY, clip, from, to)) return;
    for (int row = 0; row < from.Height(); ++row) {
        const uint32_t* s = Row(from.top + row) + from.left;
        uint32_t* d = destination.Row(to.y + row) + to.x;
        for (int i = 0; i < from.Width(); ++i) {
            // Coverage is the source alpha scaled by opacity/256: opacity 100 over alpha 255 gives
            // 99.
            const int coverage = opacity >= 256 ? A(s[i]) : (opacity * A(s[i])) >> 8;
            // An opaque source at full opacity is copied as is; every other pixel goes through
            // CoverageBlend.
            if (coverage == 255 && opacity >= 256)
                d[i] = s[i];
            else
                d[i] = CoverageBlend(d[i], s[i], coverage);
        }
    }
}

// Replaces only RGB and keeps each pixel's alpha; no clip is applied beyond the buffer.
void ImageBuffer::PaintRectRGB(int left, int top, int right, int bottom, uint32_t colour) {
    Rect r{left, top, right, bottom};
    if (!CutToBufferAndClip(r, *this, nullptr)) return;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* d = Row(y);
        for (int x = r.left; x < r.right; ++x) d[x] = (d[x] & 0xFF000000u) | (colour & 0x00FFFFFFu);
    }
}

void ImageBuffer::FillRect(int left, int top, int right, int bottom, uint32_t colour, int opacity, const Rect* clip) {
    Rect r{left, top, right, bottom};
    if (opacity <= 0 || !CutToBufferAndClip(r, *this, clip)) return;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* d = Row(y);
        // 256 writes the colour with its own alpha, 255 forces it opaque, and lower values blend
        // with the opacity as coverage.
        if (opacity >= 255) {
            const uint32_t value = opacity >= 256 ? colour : colour | 0xFF000000u;
            std::fill(d + r.left, d + r.right, value);
        } else {
            for (int x = r.left; x < r.right; ++x) d[x] = CoverageBlend(d[x], colour, opacity);
        }
    }
}

void ImageBuffer::FrameRect(const Rect& rect, uint32_t colour, int thickness, int opacity, const Rect* clip) {
    // Edges moved by the thickness in 64 bits and held to the integer range, whatever the caller passed.
    auto at = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    const int64_t t = thickness;
    // The top and bottom bands span the full width and the side bands fill only between them, so
    // corners are painted once; a thickness above half the height leaves the sides empty.
    const int innerTop = at(rect.top + t), innerBottom = at(rect.bottom - t);
    FillRect(rect.left, rect.top, rect.right, innerTop, colour, opacity, clip);
    FillRect(rect.left, innerTop, at(rect.left + t), innerBottom, colour, opacity, clip);
    FillRect(at(rect.right - t), innerTop, rect.right, innerBottom, colour, opacity, clip);
    FillRect(rect.left, innerBottom, rect.right, rect.bottom, colour, opacity, clip);
}

void ImageBuffer::TintRect(int left, int top, int right, int bottom, uint32_t colour, int amount, const Rect* clip) {
    Rect r{left, top, right, bottom};
    if (!CutToBufferAndClip(r, *this, clip)) return;
    // Each channel moves toward the colour by amount/256 while alpha is kept: amount 128 takes 0
    // toward 255 to 127.
    amount = std::clamp(amount, 0, 256);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* d = Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = d[x];
            d[x] = Pack(B(p) + (((B(colour) - B(p)) * amount) >> 8), G(p) + (((G(colour) - G(p)) * amount) >> 8),
                        R(p) + (((R(colour) - R(p)) * amount) >> 8), A(p));
        }
    }
}

namespace {

// One pixel of a two-colour ramp at t; colour only between the ends, alpha always by t.
uint32_t RampPixel(uint32_t old, const ImageBuffer::Gradient& g, double t) {
    const uint32_t c0 = g.colour0, c1 = g.colour1;
    uint32_t colour;
    // Colour is interpolated only strictly between the ends and truncated; alpha is interpolated
    // for any t and then clamped to 0..255.
    if (t <= 0)
        colour = c0;
    else if (t >= 1)
        colour = c1;
    else
        colour = Pack(B(c0) + static_cast<int>((B(c1) - B(c0)) * t), G(c0) + static_cast<int>((G(c1) - G(c0)) * t),
                      R(c0) + static_cast<int>((R(c1) - R(c0)) * t), 0);
    const int alpha = A(c0) + static_cast<int>((A(c1) - A(c0)) * t);
    uint32_t result = old;
    // writeColour and writeAlpha each decide whether their bytes change.
    if (g.writeColour) result = (result & 0xFF000000u) | (colour & 0x00FFFFFFu);
    if (g.writeAlpha) result = (result & 0x00FFFFFFu) | (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
    return result;
}

}  // namespace

void ImageBuffer::FillHorizontalGradient(int left, int top, int right, int bottom, const Gradient& gradient, const Rect* clip) {
    Rect r{left, top, right, bottom};
    if (!CutToBufferAndClip(r, *this, clip)) return;
    // t runs from 0 at left to 1 at right - 1 of the rect as passed, not the clipped one, so
    // clipping does not shift the ramp: left 0 and right 11 give step 0.1. A ramp one pixel wide
    // uses t 0 throughout.
    const int64_t span = int64_t{right} - left - 1;
    const double step = span > 0 ? 1.0 / static_cast<double>(span) : 0.0;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* d = Row(y);
        double t = static_cast<double>(int64_t{r.left} - left) * step;
        for (int x = r.left; x < r.right; ++x, t += step) d[x] = RampPixel(d[x], gradient, t);
    }
}

void ImageBuffer::FillVerticalGradient(int left, int top, int right, int bottom, const Gradient& gradient, const Rect* clip) {
    Rect r{left, top, right, bottom};
    if (!CutToBufferAndClip(r, *this, clip)) return;
    // The same ramp runs down the rows, 0 at top and 1 at bottom - 1.
    const int64_t span = int64_t{bottom} - top - 1;
    const double step = span > 0 ? 1.0 / static_cast<double>(span) : 0.0;
    double t = static_cast<double>(int64_t{r.top} - top) * step;
    for (int y = r.top; y < r.bottom; ++y, t += step) {
        uint32_t* d = Row(y);
        for (int x = r.left; x < r.right; ++x) d[x] = RampPixel(d[x], gradient, t);
    }
}

void ImageBuffer::SoftenRect(int left, int top, int right, int bottom, const Rect* clip) {
    Rect r{left, top, right, bottom};
    if (!CutToBufferAndClip(r, *this, clip)) return;
    const int w = r.Width(), h = r.Height();
    std::vector<uint32_t> copy;
    try {
        // Without memory for the copy the rect is left unchanged.
        copy.resize(static_cast<size_t>(w) * h);
    } catch (const std::bad_alloc&) {
        return;
    }
    // Reading from a copy keeps already softened pixels from feeding their neighbours.
    for (int y = 0; y < h; ++y) std::memcpy(&copy[static_cast<size_t>(y) * w], Row(r.top + y) + r.left, static_cast<size_t>(w) * 4);
    static constexpr int kWeights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int y = 0; y < h; ++y) {
        uint32_t* d = Row(r.top + y) + r.left;
        for (int x = 0; x < w; ++x) {
            // The weights sum to 16 and the starting 8 rounds the final shift by 4; a white
            // top-left corner pixel only gathers 8 + 255 x 9 and becomes 143.
            int sum[4] = {8, 8, 8, 8};
            for (int ky = -1; ky <= 1; ++ky) {
                // The streaming pass starts from zeroed sums above and left, and repeats the last row and column.
                if (y + ky < 0) continue;
                const int sy = std::min(y + ky, h - 1);
                for (int kx = -1; kx <= 1; ++kx) {
                    if (x + kx < 0) continue;
                    const int sx = std::min(x + kx, w - 1);
                    const uint32_t p = copy[static_cast<size_t>(sy) * w + sx];
                    const int k = kWeights[ky + 1][kx + 1];
                    sum[0] += B(p) * k;
                    sum[1] += G(p) * k;
                    sum[2] += R(p) * k;
                    sum[3] += A(p) * k;
                }
            }
            d[x] = Pack(sum[0] >> 4, sum[1] >> 4, sum[2] >> 4, sum[3] >> 4);
        }
    }
}

namespace {

// The half-band taps at offsets 0, ±1, ±3, ±5 (times 512), applied along n samples spaced by stride words.
void HalfbandLine(uint32_t* first, int n, ptrdiff_t stride, std::vector<uint32_t>& line) {
    // Samples are copied out first so each output uses unfiltered neighbours; positions outside
    // 0..n-1 count as 0.
    line.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) line[static_cast<size_t>(i)] = first[i * stride];
    auto at = [&](int i) -> uint32_t { return i < 0 || i >= n ? 0u : line[static_cast<size_t>(i)]; };
    for (int i = 0; i < n; ++i) {
        int out[4];
        for (int c = 0; c < 4; ++c) {
            auto ch = [&](int k) { return static_cast<int>((at(i + k) >> (8 * c)) & 0xFF); };
            // The taps sum to 512, so a flat run away from the ends is unchanged; negative taps
            // can push past either end, hence the clamp to 0..255.
            int sum = 3 * ch(-5) - 25 * ch(-3) + 150 * ch(-1) + 256 * ch(0) + 150 * ch(1) - 25 * ch(3) + 3 * ch(5);
            out[c] = sum < 0 ? 0 : std::min(255, sum / 512);
        }
        first[i * stride] = Pack(out[0], out[1], out[2], out[3]);
    }
}

}  // namespace

void HalfbandFilterRows(ImageBuffer& buffer) {
    // Rows of width 10 or less are left unfiltered.
    if (buffer.Width() <= 10) return;
    std::vector<uint32_t> line;
    for (int y = 0; y < buffer.Height(); ++y) HalfbandLine(buffer.Row(y), buffer.Width(), 1, line);
}

void HalfbandFilterColumns(ImageBuffer& buffer) {
    if (buffer.Height() <= 10) return;
    std::vector<uint32_t> line;
    // The stride is a whole row in 32-bit words, so each pass walks one column.
    for (int x = 0; x < buffer.Width(); ++x) HalfbandLine(buffer.Row(0) + x, buffer.Height(), buffer.RowBytes() / 4, line);
}

void ImageBuffer::HalveSize(bool smooth) {
    if (IsEmpty()) return;
    ImageBuffer copy;
    // The image moves to a copy first because Allocate below replaces the pixels.
    copy.Allocate(width_, height_, false);
    Blit(Bounds(), copy, 0, 0, 256, nullptr);
    // Images 15 pixels or smaller on either side skip the filters and take the averaged path
    // instead.
    if (width_ > 15 && height_ > 15) {
        HalfbandFilterRows(copy);
        HalfbandFilterColumns(copy);
    } else {
        smooth = true;
    }
    // Halves rounding up, at least 1: 31 x 17 gives 16 x 9.
    const int w = std::max(1, (width_ + 1) / 2), h = std::max(1, (height_ + 1) / 2);
    Allocate(w, h, false);
    // A 1 x 1 image keeps its old pixels through Allocate, so the buffer is cleared explicitly
    // before drawing.
    FillRect(0, 0, w, h, 0, 256, nullptr);
    StretchBlit(copy, copy.Bounds(), Bounds(), nullptr, smooth);
}

void ImageBuffer::StretchBlit(const ImageBuffer& source, const Rect& sourceRect, const Rect& destRect, const Rect* clip, bool smooth) {
    Rect d = destRect;
    if (destRect.IsEmpty() || !CutToBufferAndClip(d, *this, clip)) return;
    // Sizes in 64 bits: a caller's rect may span the whole integer range.
    const double xStep = static_cast<double>(int64_t{sourceRect.right} - sourceRect.left) / static_cast<double>(int64_t{destRect.right} - destRect.left);
    const double yStep = static_cast<double>(int64_t{sourceRect.bottom} - sourceRect.top) / static_cast<double>(int64_t{destRect.bottom} - destRect.top);
    // Averaging is kept only when shrinking along at least one axis: a 200-wide source into 100
    // columns gives xStep 2, so each output averages samples at sx and sx + 1.
    smooth = smooth && (xStep >= 1 || yStep >= 1);
    auto sample = [&](double sx, double sy) -> uint32_t {
        // Truncation toward zero: anything above -1 lands on the first column or row.
        if (!(sx > -1 && sy > -1 && sx < source.Width() && sy < source.Height())) return 0;
        const int64_t ix = static_cast<int64_t>(sx), iy = static_cast<int64_t>(sy);
        return source.PixelAt(static_cast<int>(ix), static_cast<int>(iy));
    };
    for (int y = d.top; y < d.bottom; ++y) {
        uint32_t* out = Row(y);
        const double sy = sourceRect.top + static_cast<double>(int64_t{y} - destRect.top) * yStep;
        // Rows that fall outside the source are filled with 0.
        if (!(sy > -1 && sy < source.Height())) {
            std::fill(out + d.left, out + d.right, 0u);
            continue;
        }
        // Starts at the clipped left edge but measures from the unclipped origin, so clipping does
        // not shift the mapping.
        double sx = sourceRect.left + static_cast<double>(int64_t{d.left} - destRect.left) * xStep;
        for (int x = d.left; x < d.right; ++x, sx += xStep) {
            if (!smooth) {
                out[x] = sample(sx, sy);
                continue;
            }
            // Four samples half a step apart are averaged per channel with truncation.
            const uint32_t s[4] = {sample(sx, sy), sample(sx + xStep / 2, sy), sample(sx, sy + yStep / 2),
                                   sample(sx + xStep / 2, sy + yStep / 2)};
            int c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = static_cast<int>((((s[0] >> (8 * k)) & 0xFF) + ((s[1] >> (8 * k)) & 0xFF) + ((s[2] >> (8 * k)) & 0xFF) +
                                         ((s[3] >> (8 * k)) & 0xFF)) >> 2);
            out[x] = Pack(c[0], c[1], c[2], c[3]);
        }
    }
}
