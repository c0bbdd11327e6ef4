/*
 * Draws a disclosure triangle by pre-rendering 20 rotation frames, stacked vertically in one
 * buffer, and blending the frame nearest position_. A click flips open_, notifies, and starts a
 * linear turn from the current position towards 0 or 1. Each tick moves position_ along that turn,
 * repaints on change, and sends a command notice when the turn finishes.
 */
#include "ui/toolkit/Twirly.h"

#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/PolygonFiller.h"

#include <algorithm>
#include <cmath>

Twirly::Twirly(ControlPane* parent, const Rect& rect, uint32_t colour) : ControlPane(parent, rect) {
    const int w = rect.Width(), h = rect.Height();
    // Frame i occupies rows i*h to i*h + h of the full pane width.
    frames_.Allocate(w, kFrames * h, false);
    // The frames hold the colour everywhere; the triangle lives in their alpha.
    frames_.FillRect(0, 0, w, kFrames * h, colour & 0x00FFFFFFu, 256, nullptr);
    // The triangle is inset 2 px from each edge, with its apex at (halfW, 0), pointing right.
    const double halfW = w / 2.0 - 2, halfH = h / 2.0 - 2;
    const PathPoint corners[3] = {{0, -halfH}, {halfW, 0}, {0, halfH}};
    for (int i = 0; i < kFrames; ++i) {
        // Frame 0 points right, frame 19 down: clockwise on the screen, y growing downward.
        const double theta = (i / 19.0) * 1.570796326794895;
        const double c = std::cos(theta), s = std::sin(theta);
        const double cx = w / 2.0, cy = i * h + h / 2.0;
        PathPoint turned[3];
        for (int k = 0; k < 3; ++k)
            turned[k] = {corners[k].x * c - corners[k].y * s + cx, corners[k].x * s + corners[k].y * c + cy};
        const Rect frame{0, i * h, w, i * h + h};
        // Each triangle is clipped to its own frame so it cannot spill into its neighbours.
        PolygonFiller::Shared().FillTriangle(turned, colour, frames_, 256, true, &frame);
    }
}

Twirly::~Twirly() = default;

void Twirly::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const int h = GetRect().Height();
    // Rounds position to the nearest frame. For example, 0.5 gives 9.5 + 0.5 = 10, and values
    // outside 0 to 1 clamp to frames 0 and 19.
    const int t = std::clamp(static_cast<int>(position_ * 19 + 0.5), 0, kFrames - 1);
    const Rect bounds = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    frames_.BlendBuffer({0, t * h, frames_.Width(), t * h + h}, buffer, bounds.left, bounds.top, 256, &area);
}

void Twirly::MouseDown(WindowContext*, int, int) {
    open_ = !open_;
    NotifyValueChanged(this, 0);
    // A click during a turn reverses it from where it is.
    startValue_ = currentValue_ = position_;
    targetValue_ = open_ ? 1.0 : 0.0;
    startTime_ = NowSeconds();
    running_ = true;
}

void Twirly::Tick(WindowContext*) {
    if (!running_) return;
    const double elapsed = NowSeconds() - startTime_;
    bool stopped = false;
    // Negative elapsed time is treated like an overrun and ends the turn at its target.
    if (elapsed >= 0 && elapsed < kDuration) {
        // Linear interpolation. For example, 0.075 s into a turn from 0 to 1 gives 0.5.
        currentValue_ = startValue_ + (elapsed / kDuration) * (targetValue_ - startValue_);
    } else {
        currentValue_ = targetValue_;
        running_ = false;
        stopped = true;
    }
    if (currentValue_ != position_) {
        position_ = currentValue_;
        Repaint();
    }
    if (stopped) NotifyCommand(this);
}
