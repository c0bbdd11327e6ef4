#pragma once
#include "ui/toolkit/ControlPane.h"

// Where a Draw call (clip, offset) paints: a local point p lies at p − clip's top-left + offset.
inline Rect BoundsInBuffer(const ControlPane& pane, const Rect& clip, Point offset) {
    Rect bounds;
    pane.GetBounds(bounds);
    return bounds.Offset(offset.x - clip.left, offset.y - clip.top);
}

// The area being drawn, in buffer coordinates.
inline Rect ClipInBuffer(const Rect& clip, Point offset) {
    return {offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
}
