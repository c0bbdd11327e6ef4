/*
 * Shows the Pipeline's display image in the panel, shrunk by a whole-number step until it fits,
 * then centred over a flat background. Draw reads the image under displayLock and takes every
 * step-th pixel, turning float channels into bytes. UpdateTree takes the result and geometry
 * change bits and repaints when either was set.
 */
#include "app/shell/PreviewPanel.h"

#include "core/pipeline/Pipeline.h"
#include "ui/toolkit/ImageBuffer.h"

#include <algorithm>

namespace {
constexpr uint32_t kBackground = 0xFF3A3A3A;

uint32_t ToByte(float v) {
    // The negated test sends NaN and negatives to 0; 0.5 gives 128 (127.5 + 0.5 truncated).
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}
}  // namespace

PreviewPanel::PreviewPanel(const Rect& rect, Pipeline& pipeline) : TopControlPane(rect), pipeline_(pipeline) {}

Rect PreviewPanel::PictureRect(int* reduction) const {
    const int w = pipeline_.displayImage.width, h = pipeline_.displayImage.height;
    const Rect r = GetRect();
    int step = 1;
    while (w / step > r.Width() || h / step > r.Height()) ++step;
    if (reduction) *reduction = step;
    const int pw = w / step, ph = h / step;
    // With those numbers, the picture's left edge is (800 - 640) / 2 = 80 and its top is (600 -
    // 360) / 2 = 120, in panel coordinates.
    const int left = (r.Width() - pw) / 2, top = (r.Height() - ph) / 2;
    return {left, top, left + pw, top + ph};
}

void PreviewPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // The background is filled before the lock and the emptiness check, so the panel is cleared
    // even when there is no picture.
    buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), kBackground, 256, nullptr);
    // The render thread writes the display image under this lock.
    CriticalSectionLock hold(pipeline_.displayLock);
    const FloatBufferRGBA& image = pipeline_.displayImage;
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    int step = 1;
    const Rect picture = PictureRect(&step);
    // Only the part of the picture inside the clip is converted.
    const int top = std::max(clip.top, picture.top), bottom = std::min(clip.bottom, picture.bottom);
    const int left = std::max(clip.left, picture.left), right = std::min(clip.right, picture.right);
    for (int y = top; y < bottom; ++y) {
        // Nearest sampling without averaging: panel row y reads source row (y - picture.top) *
        // step.
        const FloatPixelRGBA* src = image.Row((y - picture.top) * step);
        uint32_t* out = buffer.Row(offset.y + y - clip.top) + offset.x - clip.left;
        for (int x = left; x < right; ++x) {
            const FloatPixelRGBA& p = src[(x - picture.left) * step];
            out[x] = 0xFF000000u | (ToByte(p.r) << 16) | (ToByte(p.g) << 8) | ToByte(p.b);
        }
    }
}

void PreviewPanel::UpdateTree() {
    TopControlPane::UpdateTree();
    // Two separate tests make sure both bits are cleared, even when the first one alone already
    // calls for a repaint.
    const bool result = pipeline_.TestAndClearChange(Pipeline::kChangeResult, true);
    const bool geometry = pipeline_.TestAndClearChange(Pipeline::kChangeGeometry, true);
    if (result || geometry) Repaint();
}
