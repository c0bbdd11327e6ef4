/*
 * Blends a clipped rectangle of an 8-bit coverage mask into an image buffer in one colour, scaling
 * each coverage by the opacity and skipping pixels it leaves at zero.
 */
#include "ui/toolkit/AlphaMask.h"

#include "ui/toolkit/ImageBuffer.h"

void AlphaMask::Draw(int srcX, int srcY, int srcRight, int srcBottom, ImageBuffer& buffer, int dstX, int dstY,
                     uint32_t colour, int opacity, const Rect* clip) const {
    if (!pixels || buffer.IsEmpty() || opacity <= 0) return;
    Rect target = buffer.Bounds();
    if (clip) target = Intersect(*clip, target);
    Rect source{srcX, srcY, srcRight, srcBottom};
    if (ImageBuffer::ClipCopyRects(source, width, height, dstX, dstY, target)) return;
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* from = pixels + size_t(source.top + y) * size_t(rowBytes) + source.left;
        uint32_t* to = buffer.Row(dstY + y) + dstX;
        for (int x = 0; x < source.Width(); ++x) {
            int cover = from[x];
            // Below 256 the opacity scales the coverage: coverage 200 at opacity 128 gives 100.
            if (opacity < 256) cover = (cover * opacity) >> 8;
            if (cover) to[x] = CoverageBlend(to[x], colour, cover);
        }
    }
}
