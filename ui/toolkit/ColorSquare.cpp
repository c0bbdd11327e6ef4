/*
 * A two-axis pad bound to two DoubleParameters, both shown and set within -2..2. Its face is
 * computed once, in the constructor, from the pane's width. A click jumps the marker to the point,
 * and a press on the marker grabs it. A drag moves the values by the raw mouse delta with the
 * cursor hidden, while a control-drag places them absolutely. On release the cursor is warped onto
 * the marker. Every edit writes the parameters and then reads them back through
 * SyncFromParameters, which repaints only when a value changes by a thousandth or more.
 */
#include "ui/toolkit/ColorSquare.h"

#include "app/model/DoubleParameter.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace {

double Clamp2(double v) { return v < -2 ? -2 : v > 2 ? 2 : v; }
// Unlike a plain cast, floor rounds negative values half up too: -0.0006 gives -1.
int Thousandths(double v) { return static_cast<int>(std::floor(v * 1000 + 0.5)); }

// Caps the value at 1 before scaling to 0..255; the exp2 terms it receives are never negative.
uint32_t Channel(double v) { return static_cast<uint32_t>(std::min(v, 1.0) * 255); }

}  // namespace

// A drag step of width/20000 per pixel: a pad 200 wide moves 0.01 per pixel of mouse travel. The
// face is square and sized from the width alone.
ColorSquare::ColorSquare(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), dragStep_(rect.Width() / 20000.0) {
    const int n = rect.Width() - 2 * kInset;
    if (n <= 0) return;
    face_.Allocate(n, n, false);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // h runs from -2 to 2 left to right, and c runs from -2 to 2 top to bottom. At the
            // centre all three channels are 0.5 (byte 127). At the right edge blue is 0.5·2² = 2,
            // capped to 255, and green rises toward the top, where c is negative.
            const double h = 4 * (static_cast<double>(i) / n - 0.5), c = 4 * (static_cast<double>(j) / n - 0.5);
            face_.SetPixel(i, j, 0xFF000000u | Channel(0.5 * std::exp2(c - h)) << 16 | Channel(0.5 * std::exp2(-c)) << 8 |
                                     Channel(0.5 * std::exp2(h)));
        }
}

Rect ColorSquare::Inner() const {
    Rect b;
    GetBounds(b);
    return {b.left + kInset, b.top + kInset, b.right - kInset, b.bottom - kInset};
}

// With an inner width of 100 (half 50), x = 0 falls at left+50 and y = 2 at the top row. The clamp
// keeps x = 2 on the last column, right-1, rather than past it.
Point ColorSquare::MarkerPoint() const {
    const Rect in = Inner();
    const int half = in.Width() / 2;
    const int px = in.left + static_cast<int>((x_ / 2 + 1) * half), py = in.top + static_cast<int>((1 - y_ / 2) * half);
    return {std::clamp(px, in.left, in.right - 1), std::clamp(py, in.top, in.bottom - 1)};
}

// The inverse of MarkerPoint; a pad too small to have a half-width reads as 0,0.
void ColorSquare::ValuesAt(int a, int b, double& x, double& y) const {
    const Rect in = Inner();
    const int half = in.Width() / 2;
    if (half <= 0) {
        x = y = 0;
        return;
    }
    x = Clamp2(2.0 * (a - in.left - half) / half);
    y = Clamp2(-2.0 * (b - in.top - half) / half);
}

// The marker is a black 7×7 disc centred on MarkerPoint, drawn over the face.
void ColorSquare::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    if (!face_.IsEmpty()) face_.Blit(face_.Bounds(), buffer, b.left + kInset, b.top + kInset, IsEnabled() ? 256 : 100, &area);
    const Point m = MarkerPoint();
    VectorPath& path = VectorPath::Shared();
    path.SetEllipseInRect({b.left + m.x - 3, b.top + m.y - 3, b.left + m.x + 4, b.top + m.y + 4});
    Rasterizer::Shared().FillPath(path, buffer, ColorBlack, 256, false, &area, 1.0);
}

void ColorSquare::EndPress() {
    SetDragMode(kNoDrag);
    Repaint();
}

// Shows the crosshair only over the inner square, and not while control is held.
int ColorSquare::MouseHover(WindowContext*, int x, int y, const ModifierKeys& keys) {
    return !keys.control && Inner().Contains({x, y}) ? kCrosshairCursor : 0;
}

// Writes only the axes that differ from what is shown. The read-back clamps and rounds them, and
// it triggers a repaint only on a visible change.
void ColorSquare::Apply(double x, double y) {
    auto* px = dynamic_cast<DoubleParameter*>(BoundParameter(0));
    auto* py = dynamic_cast<DoubleParameter*>(BoundParameter(1));
    if (px && x != x_) px->SetValue(x);
    if (py && y != y_) py->SetValue(y);
    SyncAndRepaint();
}

// A control press resets both parameters and ends the press at once. A press within 8 pixels of
// the marker keeps its offset, so a control-drag keeps the marker under the same spot of the
// pointer. Any other press jumps there with no offset.
void ColorSquare::MouseDown(WindowContext*, int x, int y) {
    if (PressControl()) {
        for (int i = 0; i < 2; ++i)
            if (Parameter* p = BoundParameter(i)) p->EditToDefault();
        SyncAndRepaint();
        EndPress();
        return;
    }
    const Point m = MarkerPoint();
    if (x >= m.x - 8 && x < m.x + 8 && y >= m.y - 8 && y < m.y + 8) {
        grab_ = {x - m.x, y - m.y};
        Repaint();
        return;
    }
    grab_ = {};
    double vx, vy;
    ValuesAt(x, y, vx, vy);
    Apply(vx, vy);
}

// Relative drags use the root's last mouse delta with y inverted, because values grow upward. The
// cursor stays hidden until MouseUp.
void ColorSquare::MouseDrag(WindowContext* context, int x, int y) {
    ModifierKeys keys;
    context->ReadModifierKeys(keys);
    double vx, vy;
    if (keys.control) {
        ValuesAt(x - grab_.x, y - grab_.y, vx, vy);
    } else {
        float dx = 0, dy = 0;
        if (TopControlPane* root = RootPane()) root->LastMouseDelta(dx, dy);
        vx = Clamp2(x_ + dx * dragStep_);
        vy = Clamp2(y_ - dy * dragStep_);
        context->ShowMouseCursor(false);
    }
    Apply(vx, vy);
}

// After a relative drag the hidden cursor has drifted from the marker, so it is placed back on the
// marker in window coordinates.
void ColorSquare::MouseUp(WindowContext* context, int, int) {
    Point m = MarkerPoint();
    LocalToWindow(m);
    context->WarpCursor(m);
    context->ShowMouseCursor(true);
}

// A parameter that is missing or not a DoubleParameter leaves its axis as it is.
bool ColorSquare::SyncFromParameters() {
    bool changed = false;
    double* fields[2] = {&x_, &y_};
    for (int i = 0; i < 2; ++i) {
        auto* p = dynamic_cast<DoubleParameter*>(BoundParameter(i));
        if (!p) continue;
        double v = 0;
        p->GetValue(v);
        v = Clamp2(v);
        if (Thousandths(v) != Thousandths(*fields[i])) {
            *fields[i] = v;
            changed = true;
        }
    }
    return changed;
}
