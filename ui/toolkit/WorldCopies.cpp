/*
 * Copies 8-bit ARGB pixels between a GenericWorld and an ImageBuffer row by row: each function
 * first sizes the destination to the source, swallows any allocation failure, and copies only when
 * both sides then hold pixels.
 */
#include "ui/toolkit/WorldCopies.h"

#include "ui/toolkit/ImageBuffer.h"

#include <cstring>

void CopyWorldToImageBuffer(const GenericWorld<Int8PixelARGB>& source, ImageBuffer& destination) {
    const int w = source.width, h = source.height;
    try {
        destination.Allocate(w, h, false);
    } catch (...) {
        return;
    }
    // Sizing comes before this check, so an empty source still resizes the destination.
    if (w <= 0 || h <= 0 || !source.pixels || destination.IsEmpty()) return;
    const auto* rows = reinterpret_cast<const uint8_t*>(source.pixels);
    // Rows are addressed through each side's own row length: a padded source copies w pixels a row.
    for (int y = 0; y < h; ++y)
        std::memcpy(destination.Row(y), rows + static_cast<ptrdiff_t>(y) * source.rowBytes, static_cast<size_t>(w) * 4);
}

void CopyImageBufferToWorld(const ImageBuffer& source, GenericWorld<Int8PixelARGB>& destination) {
    const int w = source.Width(), h = source.Height();
    try {
        // A false return, like a throw, leaves without copying.
        if (!destination.AllocatePixels(w, h, false)) return;
    } catch (...) {
        return;
    }
    if (w <= 0 || h <= 0 || source.IsEmpty() || !destination.pixels) return;
    auto* rows = reinterpret_cast<uint8_t*>(destination.pixels);
    // Each row copies w * 4 bytes, so 100 pixels are 400 bytes, stepping by the destination's own
    // row length.
    for (int y = 0; y < h; ++y)
        std::memcpy(rows + static_cast<ptrdiff_t>(y) * destination.rowBytes, source.Row(y), static_cast<size_t>(w) * 4);
}
