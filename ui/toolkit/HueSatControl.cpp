/*
 * Shows a hue and saturation disc and turns pointer input into the parent ColorPicker's hue and
 * saturation. The constructor paints every pixel of face_ once from its angle and distance, and
 * Draw blends that face and adds the marker. Pointer positions become unit coordinates through
 * Reach, then hue and radius through PolarFromXY, and the picker receives the radius to the power
 * 2.7 as saturation. SyncFromParameters reads the picker back into hue_ and radius_ with the
 * inverse power, and MarkerPoint and relative drags start from those cached values.
 */
#include "ui/toolkit/HueSatControl.h"

#include "app/model/Parameter.h"
#include "core/imaging/ColorConversion.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The wheel grows the saturation faster near the centre.
constexpr double kSaturationPower = 2.7;

// Each axis is held to -1..1 but the length is not, so a corner point (1, 1) still yields radius
// 1.414.
double Clamp1(double v) { return v < -1 ? -1 : v > 1 ? 1 : v; }
int Thousandths(double v) { return static_cast<int>(v * 1000 + 0.5); }

}  // namespace

void HueSatControl::PolarFromXY(double x, double y, double& hue, double& radius) {
    // A third of a turn is subtracted so that the point at 120 degrees, such as (-0.5, 0.866),
    // gives hue 0, while (1, 0) gives -1/3, wrapped to 2/3.
    hue = (std::atan2(y, x) - kTwoPi / 3) / kTwoPi;
    if (hue < 0) hue += 1;
    radius = std::sqrt(x * x + y * y);
}

void HueSatControl::XYFromPolar(double hue, double radius, double& x, double& y) {
    const double a = hue * kTwoPi + kTwoPi / 3;
    x = radius * std::cos(a);
    y = radius * std::sin(a);
}

// dragStep_ is width / 30000: a 150-pixel wheel moves 0.005 unit per pixel of pointer motion, so
// 200 pixels cross a full radius.
HueSatControl::HueSatControl(ControlPane* parent, const Rect& rect, bool useHsi)
    : ControlPane(parent, rect), dragStep_(rect.Width() / 30000.0) {
    const int w = rect.Width(), h = rect.Height();
    face_.Allocate(w, h, false);
    if (w <= 4 || h <= 4) return;
    const double cx = w / 2.0, cy = w / 2.0, reach = w / 2.0 - 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance is capped at 1, so pixels outside the disc take full-saturation
            // colours; y is flipped so angles grow counter-clockwise, as in PolarFromXY.
            const double r = std::min(1.0, std::hypot(x - cx, y - cy) / reach);
            double hue = (std::atan2(cy - y, x - cx) - kTwoPi / 3) / kTwoPi;
            if (hue < 0) hue += 1;
            double c[3];
            if (useHsi)
                HsiToRgb(hue, r, 1.0 / 3, &c[0], &c[1], &c[2]);
            else
                HsvToRgb(hue, r, 1, &c[0], &c[1], &c[2]);
            // Channels are scaled by 255 and truncated, and the alpha byte is left 0.
            face_.SetPixel(x, y, uint32_t(c[0] * 255) << 16 | uint32_t(c[1] * 255) << 8 | uint32_t(c[2] * 255));
        }
    VectorPath& path = VectorPath::Shared();
    path.SetEllipseInRect({2, 2, w - 2, h - 2});
    Rasterizer::Shared().FillPath(path, face_, ColorWhite, 256, true, nullptr, 0);
}

ColorPicker* HueSatControl::Picker() const { return dynamic_cast<ColorPicker*>(Parent()); }

double HueSatControl::Reach() const { return (GetRect().Width() - 4) / 2.0; }

// Inverse of ApplyPointer: y is subtracted because local y grows downward.
Point HueSatControl::MarkerPoint() const {
    const double k = Reach(), a = hue_ * kTwoPi + kTwoPi / 3;
    return {static_cast<int>(GetRect().Width() / 2.0 + 0.5 + k * radius_ * std::cos(a)),
            static_cast<int>(GetRect().Height() / 2.0 + 0.5 - k * radius_ * std::sin(a))};
}

void HueSatControl::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    // The face is blended at full opacity when enabled and at 100/256 when disabled; the 7 by 7
    // marker turns gray during a press drag.
    face_.BlendBuffer(face_.Bounds(), buffer, b.left, b.top, IsEnabled() ? 256 : 100, &area);
    const Point m = MarkerPoint();
    VectorPath& path = VectorPath::Shared();
    path.SetEllipseInRect({b.left + m.x - 3, b.top + m.y - 3, b.left + m.x + 4, b.top + m.y + 4});
    Rasterizer::Shared().FillPath(path, buffer, DragMode() == kPressDrag ? ColorGray128 : ColorBlack, 256, false, &area, 1.0);
}

void HueSatControl::EndPress() {
    SetDragMode(kNoDrag);
    Repaint();
}

int HueSatControl::MouseHover(WindowContext*, int x, int y, const ModifierKeys& keys) {
    if (keys.control) return 0;
    const double c = GetRect().Width() / 2.0;
    return std::hypot(x - c, y - GetRect().Height() / 2.0) <= c - 2 ? kCrosshairCursor : 0;
}

void HueSatControl::ApplyPoint(double u, double v) {
    double hue, radius;
    PolarFromXY(Clamp1(u), Clamp1(v), hue, radius);
    // Exact equality with the cached values skips the picker; otherwise a radius of 0.5 becomes
    // saturation 0.5^2.7, about 0.154.
    if (hue == hue_ && radius == radius_) return;
    ColorPicker* picker = Picker();
    if (!picker) return;
    picker->SetHueSat(hue, std::pow(radius, kSaturationPower), false);
    SyncAndRepaint();
}

void HueSatControl::ApplyPointer(int x, int y) {
    const double k = Reach();
    // Reach is 0 or less only for controls 4 pixels wide or narrower, which ignore the pointer.
    if (k <= 0) return;
    ApplyPoint((x - GetRect().Width() / 2.0) / k, (GetRect().Height() / 2.0 - y) / k);
}

void HueSatControl::MouseDown(WindowContext*, int x, int y) {
    if (PressControl()) {
        for (int i = 0; i < 3; ++i)
            if (Parameter* p = BoundParameter(i)) p->EditToDefault();
        SyncAndRepaint();
        EndPress();
        return;
    }
    const Point m = MarkerPoint();
    // A press within 8 pixels of the marker keeps its offset in grab_, so later Control drags move
    // the marker without a jump; a press elsewhere moves the marker to the pointer.
    if (x >= m.x - 8 && x < m.x + 8 && y >= m.y - 8 && y < m.y + 8) {
        grab_ = {x - m.x, y - m.y};
        Repaint();
        return;
    }
    grab_ = {};
    ApplyPointer(x, y);
}

void HueSatControl::MouseDrag(WindowContext* context, int x, int y) {
    ModifierKeys keys;
    context->ReadModifierKeys(keys);
    if (keys.control) {
        ApplyPointer(x - grab_.x, y - grab_.y);
        return;
    }
    // Relative mode: the root pane's last pointer delta, times dragStep_, moves the current point;
    // dy is subtracted since y points up, and without a root pane the point stays.
    float dx = 0, dy = 0;
    if (TopControlPane* root = RootPane()) root->LastMouseDelta(dx, dy);
    double u, v;
    XYFromPolar(hue_, radius_, u, v);
    context->ShowMouseCursor(false);
    ApplyPoint(Clamp1(u + dx * dragStep_), Clamp1(v - dy * dragStep_));
}

void HueSatControl::MouseUp(WindowContext* context, int, int) {
    // The pointer reappears over the marker, in window coordinates, because relative drags hid it.
    Point m = MarkerPoint();
    LocalToWindow(m);
    context->WarpCursor(m);
    context->ShowMouseCursor(true);
}

bool HueSatControl::SyncFromParameters() {
    ColorPicker* picker = Picker();
    if (!picker) return false;
    double hue, saturation;
    picker->GetHueSat(hue, saturation);
    // Inverse of the saturation power: saturation 0.154 gives a radius of about 0.5.
    const double radius = std::pow(saturation, 1 / kSaturationPower);
    bool changed = false;
    // Values are compared in rounded thousandths (0.1234 gives 123, 0.1236 gives 124), so true
    // comes back only when one of them differs at that precision.
    if (Thousandths(hue) != Thousandths(hue_)) {
        hue_ = hue;
        changed = true;
    }
    if (Thousandths(radius) != Thousandths(radius_)) {
        radius_ = radius;
        changed = true;
    }
    return changed;
}
