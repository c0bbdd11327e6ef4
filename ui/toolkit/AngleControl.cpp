/*
 * Maps a dial to a bound angle parameter. A press points the needle at the pointer. A drag either
 * points it (command held) or nudges it by the pointer's relative motion with the cursor hidden.
 * The release warps the cursor near the needle tip and shows it again. ApplyTurn writes degrees to
 * the parameter, and SyncFromParameters then sets turn_; both skip a turn equal to turn_ at a
 * thousandth.
 */
#include "ui/toolkit/AngleControl.h"

#include "app/model/DoubleParameter.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/VectorPath.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Clamp1(double v) { return v < -1 ? -1 : v > 1 ? 1 : v; }

// The dial compares turns at a thousandth of a turn (0.36 degrees).
int Thousandths(double turn) { return static_cast<int>(turn * 1000 + 0.5); }

// Gives the angle of (u, v) as a fraction of a turn in [0, 1); atan2's negative half is moved up,
// so (0, -1) gives -0.25 + 1 = 0.75.
double TurnOf(double u, double v) {
    double t = std::atan2(v, u) / kTwoPi;
    return t < 0 ? t + 1 : t;
}

}  // namespace

AngleControl::AngleControl(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), dragStep_(rect.Width() / 8000.0) {}

double AngleControl::CentreX() const { return GetRect().Width() / 2.0; }
double AngleControl::CentreY() const { return GetRect().Height() / 2.0; }
double AngleControl::Radius() const { return (GetRect().Width() - 4) / 2.0; }

double AngleControl::TurnAt(double x, double y) const {
    const double r = Radius();
    if (r <= 0) return 0;
    // y is flipped so that up is positive, and each offset is clamped to the radius before the
    // angle is taken.
    return TurnOf(Clamp1((x - CentreX()) / r), Clamp1((CentreY() - y) / r));
}

void AngleControl::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    const int opacity = IsEnabled() ? 256 : 180;
    VectorPath& path = VectorPath::Shared();
    path.SetEllipseInRect({b.left + 2, b.top + 2, b.right - 2, b.bottom - 2});
    Rasterizer::Shared().FillPath(path, buffer, ColorGray128, opacity, false, &area, 1.0);
    const double cx = b.left + CentreX(), cy = b.top + CentreY(), r = Radius();
    const double a = kTwoPi * turn_;
    PolygonFiller::Shared().DrawThickLine(cx, cy, cx + r * std::cos(a), cy - r * std::sin(a), 1.5,
                                          DragMode() == kPressDrag ? ColorGold : ColorWhite, buffer, opacity, false, &area);
}

void AngleControl::EndPress() {
    SetDragMode(kNoDrag);
    Repaint();
}

void AngleControl::MouseDown(WindowContext*, int x, int y) {
    if (PressControl()) {
        if (Parameter* p = BoundParameter(0)) p->EditToDefault();
        SyncAndRepaint();
        EndPress();
        return;
    }
    grab_ = {};
    ApplyTurn(TurnAt(x, y));
}

void AngleControl::MouseDrag(WindowContext* context, int x, int y) {
    ModifierKeys keys;
    context->ReadModifierKeys(keys);
    double t;
    if (keys.command) {
        // With command held, the dial points at the pointer less the grab offset, which MouseDown
        // resets to zero.
        t = TurnAt(x - grab_.x, y - grab_.y);
    } else {
        float dx = 0, dy = 0;
        if (TopControlPane* root = RootPane()) root->LastMouseDelta(dx, dy);
        const double a = kTwoPi * turn_;
        // The last mouse delta nudges the needle's unit vector, and the new turn is the nudged
        // vector's angle; screen y grows downward, hence the minus.
        t = TurnOf(Clamp1(std::cos(a) + dx * dragStep_), Clamp1(std::sin(a) - dy * dragStep_));
        context->ShowMouseCursor(false);
    }
    ApplyTurn(t);
}

void AngleControl::MouseUp(WindowContext* context, int, int) {
    const double a = kTwoPi * turn_, r = Radius();
    // Puts the cursor at 90% of the radius along the needle, rounded to whole pixels.
    Point p{static_cast<int>(CentreX() + 0.5 + 0.9 * r * std::cos(a)), static_cast<int>(CentreY() + 0.5 - 0.9 * r * std::sin(a))};
    LocalToWindow(p);
    context->WarpCursor(p);
    context->ShowMouseCursor(true);
}

void AngleControl::ApplyTurn(double t) {
    if (Thousandths(t) == Thousandths(turn_)) return;
    auto* p = dynamic_cast<DoubleParameter*>(BoundParameter(0));
    if (!p) return;
    // Turns past one half are written as negative angles: 0.75 gives 270 degrees, then -90.
    const double degrees = t * 360;
    // The turn itself follows through the sync, so it always shows what the parameter holds.
    p->SetValue(degrees > 180 ? degrees - 360 : degrees);
    SyncAndRepaint();
}

bool AngleControl::SyncFromParameters() {
    auto* p = dynamic_cast<DoubleParameter*>(BoundParameter(0));
    if (!p) return false;
    double value = 0;
    p->GetValue(value);
    double t = value / 360;
    // Negative angles map back into [0, 1): -90 degrees gives -0.25 + 1 = 0.75.
    if (t < 0) t += 1;
    if (Thousandths(t) == Thousandths(turn_)) return false;
    turn_ = t;
    return true;
}
