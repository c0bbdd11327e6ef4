/*
 * Fills the divider's whole bounds with its single colour at full opacity, cut to the clip's part
 * of the buffer.
 */
#include "ui/toolkit/Divider.h"

#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PaneDrawing.h"

void Divider::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect bounds = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FillRect(bounds.left, bounds.top, bounds.right, bounds.bottom, colour_, 256, &area);
}
