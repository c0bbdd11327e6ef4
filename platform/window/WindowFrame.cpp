/*
 * Keeps the window's own copy of its pixels. Resize rebuilds the buffer at a new size, keeping the
 * overlapping top-left part and filling the rest with opaque black. Blit copies caller rows into
 * it, cut to the frame, and reports the rectangle it wrote.
 */
#include "platform/window/WindowFrame.h"

#include <algorithm>
#include <cstring>

namespace Platform {

void WindowFrame::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF000000u);
    // Only the overlap is copied. Going from 100x50 to 80x60 copies 50 rows of 80 pixels each; row
    // 50 to 59 stay black.
    for (int y = 0; y < std::min(height, height_); ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], &pixels_[static_cast<size_t>(y) * width_],
                    static_cast<size_t>(std::min(width, width_)) * 4);
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

WindowFrame::Area WindowFrame::Blit(const uint32_t* pixels, int rowBytes, int width, int height, int destX, int destY) {
    if (!pixels || width <= 0 || height <= 0) return {};
    // In 64 bits, so far-away destinations cannot wrap around into the frame.
    const int64_t x0 = std::max<int64_t>(0, destX), y0 = std::max<int64_t>(0, destY);
    // Cutting is done on both sides. With a frame 100 wide, destX -10 and width 30, x0 is 0 and x1
    // is 20, so 20 pixels are written, starting from src[10].
    const int64_t x1 = std::min<int64_t>(width_, int64_t{destX} + width), y1 = std::min<int64_t>(height_, int64_t{destY} + height);
    if (x0 >= x1 || y0 >= y1) return {};
    for (int64_t y = y0; y < y1; ++y) {
        // Source rows step by rowBytes, not width * 4, so the caller's rows may be padded.
        const auto* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + (y - destY) * rowBytes);
        uint32_t* dst = &pixels_[static_cast<size_t>(y * width_)];
        // A window has no alpha: what it shows is opaque.
        for (int64_t x = x0; x < x1; ++x) dst[x] = src[x - destX] | 0xFF000000u;
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

}  // namespace Platform
