/*
 * Turns pointer input into a 0-to-1 position on the first bound parameter and draws a triangular
 * thumb at the cached position_. The constructor lays out the track ends and the thumb size from
 * the rect. ThumbPoint maps a position to a point on the track, and PositionOfPoint maps a point
 * back. Each mouse handler works out a new t and passes it to ApplyPosition, which writes it to
 * the parameter and reads the parameter's position back. A relative drag hides the cursor; MouseUp
 * moves it onto the thumb and shows it again.
 */
#include "ui/toolkit/Slider.h"

#include "app/model/Parameter.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/TopControlPane.h"

#include <algorithm>
#include <cmath>

namespace {
// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and the thumb offsets are the
// same in both directions.
int RoundAway(double v) { return v < 0 ? -static_cast<int>(std::floor(-v + 0.5)) : static_cast<int>(std::floor(v + 0.5)); }
double Clamp01(double t) { return t < 0 ? 0 : t > 1 ? 1 : t; }
// Rounds to whole thousandths, so 0.1234 gives 123 and 0.1236 gives 124.
int Thousandths(double v) { return static_cast<int>(std::trunc(v * 1000 + 0.5)); }
}  // namespace

Slider::Slider(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), horizontal_(rect.Width() > rect.Height()) {
    const int w = rect.Width(), h = rect.Height();
    if (horizontal_) {
        // For a 200x20 rect this gives a thumb of 18, a track from (12,10) to (187,10), and a fine
        // step of 0.004, so 250 pixels of pointer motion cross the whole range.
        thumbSize_ = std::max(h - 2, 10);
        trackStart_ = {thumbSize_ / 2 + 3, h / 2};
        trackEnd_ = {w - thumbSize_ / 2 - 4, h / 2};
        fineStep_ = w / 50000.0;
    } else {
        thumbSize_ = std::max(w - 2, 10);
        // The vertical track runs upward, so position 0 sits at the bottom.
        trackStart_ = {w / 2, h - thumbSize_ / 2 - 4};
        trackEnd_ = {w / 2, thumbSize_ / 2 + 3};
        fineStep_ = h / 50000.0;
    }
}

void Slider::SetPosition(double t) {
    if (Parameter* p = BoundParameter(0)) p->EditPosition(t);
}

void Slider::ResetToDefault() {
    if (Parameter* p = BoundParameter(0)) p->EditToDefault();
}

// Clamps t, then interpolates along the track; t=0.5 on the 200x20 track gives x = 12 +
// RoundAway(87.5) = 100.
void Slider::ThumbPoint(double t, Point& point) const {
    t = Clamp01(t);
    point = {trackStart_.x + RoundAway((trackEnd_.x - trackStart_.x) * t), trackStart_.y + RoundAway((trackEnd_.y - trackStart_.y) * t)};
}

void Slider::ThumbRect(Point p, Rect& rect) const {
    GetBounds(rect);
    if (horizontal_) {
        rect.left = p.x - thumbSize_ / 2;
        rect.right = rect.left + thumbSize_;
        rect.top = 1;
        rect.bottom -= 1;
    } else {
        rect.top = p.y - thumbSize_ / 2;
        rect.bottom = rect.top + thumbSize_;
        rect.left = 1;
        rect.right -= 1;
    }
}

// Only the track's axis counts. On a vertical track the length is negative, so y at the top end
// gives 1. A zero-length track gives 0.
double Slider::PositionOfPoint(Point p) const {
    const int length = horizontal_ ? trackEnd_.x - trackStart_.x : trackEnd_.y - trackStart_.y;
    if (length == 0) return 0;
    return Clamp01(static_cast<double>(horizontal_ ? p.x - trackStart_.x : p.y - trackStart_.y) / length);
}

void Slider::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    Point tp;
    ThumbPoint(position_, tp);
    Rect r;
    ThumbRect(tp, r);
    r = r.Offset(offset.x - clip.left, offset.y - clip.top);
    const Rect area = ClipInBuffer(clip, offset);
    PathPoint corners[3];
    if (horizontal_) {
        corners[0] = {double(r.right), double(r.top)};
        corners[1] = {double(r.right), double(r.bottom)};
        corners[2] = {double(r.left), double((r.top + r.bottom) / 2)};
    } else {
        corners[0] = {double(r.left), double(r.bottom)};
        corners[1] = {double(r.right), double(r.bottom)};
        corners[2] = {double((r.left + r.right) / 2), double(r.top)};
    }
    // The thumb is white while a press-drag is in progress and orange otherwise.
    PolygonFiller::Shared().FillTriangle(corners, DragMode() == kPressDrag ? ColorWhite : ColorOrange, buffer, 256, false, &area);
}

void Slider::EndPress() {
    SetDragMode(kNoDrag);
    Repaint();
}

void Slider::ApplyPosition(double t) {
    SetPosition(t);
    SyncAndRepaint();
    // A change finer than the thousandths the sync compares would leave the cached position behind,
    // and every following relative step would start from the old place: take the parameter's own.
    if (Parameter* p = BoundParameter(0)) position_ = p->Position();
}

// A Ctrl press resets to the default and ends the press at once, without dragging.
void Slider::MouseDown(WindowContext*, int x, int y) {
    if (PressControl()) {
        ResetToDefault();
        SyncAndRepaint();
        EndPress();
        return;
    }
    Point tp;
    ThumbPoint(position_, tp);
    Rect r;
    ThumbRect(tp, r);
    if (r.Contains({x, y})) {
        // A press on the thumb records where the thumb was grabbed, so an absolute drag keeps that
        // spot under the pointer instead of jumping to the thumb's centre.
        grabOffset_ = {x - tp.x, y - tp.y};
        Repaint();
        return;
    }
    grabOffset_ = {};
    const double t = PositionOfPoint({x, y});
    if (t != position_) ApplyPosition(t);
}

void Slider::MouseDrag(WindowContext* context, int x, int y) {
    ModifierKeys keys;
    context->ReadModifierKeys(keys);
    double t;
    if (keys.command) {
        t = PositionOfPoint({x - grabOffset_.x, y - grabOffset_.y});
    } else {
        float dx = 0, dy = 0;
        if (TopControlPane* root = RootPane()) root->LastMouseDelta(dx, dy);
        const double factor = keys.shift ? 2 : 1;
        // Screen y grows downward while the position grows toward the top, hence the minus. On the
        // 200x20 slider, dx=10 with Shift moves 0.5 to 0.58. With no root pane both deltas stay 0
        // and nothing is applied.
        t = Clamp01(horizontal_ ? position_ + dx * fineStep_ * factor : position_ - dy * fineStep_ * factor);
        context->ShowMouseCursor(false);
    }
    if (t != position_) ApplyPosition(t);
}

void Slider::MouseUp(WindowContext* context, int, int) {
    Point tp;
    ThumbPoint(position_, tp);
    LocalToWindow(tp);
    // After a relative drag the hidden pointer would be somewhere else, so it reappears on the
    // thumb.
    context->WarpCursor(tp);
    context->ShowMouseCursor(true);
}

bool Slider::SyncFromParameters() {
    Parameter* p = BoundParameter(0);
    if (!p) return false;
    const double x = p->Position();
    // Cached 0.5000 against 0.5004 compares 500 with 500, so it returns false and position_ is
    // kept.
    if (Thousandths(x) == Thousandths(position_)) return false;
    position_ = x;
    return true;
}
