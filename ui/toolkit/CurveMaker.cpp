/*
 * Draws and edits per-channel curves. For each of kChannels channels, the bound DoubleParameters
 * at kValuesPerChannel*channel + i are copied into values_; the first four values, plus a pointer
 * to the rest, go to CurveControlPoints to give six control heights. SyncFromParameters brings the
 * values in. Draw turns them into smooth curves and caches the selected channel's heights in
 * heights_, which handle placement, hit testing and dragging all read, so the handles follow the
 * last draw. A drag changes one parameter of the selected channel using the root's mouse delta,
 * not the pointer's position.
 */
#include "ui/toolkit/CurveMaker.h"

#include "app/model/DoubleParameter.h"
#include "core/tools/CurveControlPoints.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/VectorPath.h"

#include <cmath>

namespace {

// Margin in pixels between the pane's edge and the plotted area, on every side.
constexpr int kInset = 6;

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Exact comparison that takes a NaN on either side as a change, so a NaN never sticks.
bool Differs(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

}  // namespace

// dragStep_ is the value change per pixel of vertical drag, fixed from the height at construction:
// a 120-pixel-high pane moves a value 0.002 per pixel. heights_ starts as a rising diagonal from
// 1/6 to 1 until the first draw replaces it.
CurveMaker::CurveMaker(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), dragStep_(rect.Height() / 60000.0) {
    for (int i = 0; i < 6; ++i) heights_[i] = (i + 1) / 6.0;
}

uint32_t CurveMaker::ChannelColour(int channel) {
    static constexpr uint32_t kColours[kChannels] = {ColorWhite, 0xFFFF0000, 0xFF00FF00, 0xFF0080FF};
    // Any channel index outside the table is drawn white.
    return channel >= 0 && channel < kChannels ? kColours[channel] : ColorWhite;
}

int CurveMaker::SelectedChannel() const {
    // With no source, or a source that returns an index out of range, channel 0 is shown and
    // edited.
    const int c = channelSource_ ? channelSource_() : 0;
    return c >= 0 && c < kChannels ? c : 0;
}

void CurveMaker::ChannelHeights(int channel, double heights[6]) const {
    const double* v = values_[channel];
    CurveControlPoints(v[0], v[1], v[2], v[3], v + 4, heights);
}

Point CurveMaker::HandleCentre(int j) const {
    const Rect r = GetRect();
    const int pw = r.Width() - 2 * kInset, ph = r.Height() - 2 * kInset;
    const int pb = r.Height() - kInset;
    // The result is in local coordinates. Handle j sits at (j+1)/6 of the plot width, and its
    // height is clamped to the plot, so a value outside 0..1 still leaves the handle reachable.
    // For a 132-pixel-wide pane the plot is 120 wide, so handle 0 is at x = 6 + 20 = 26.
    return {kInset + static_cast<int>((j + 1) * static_cast<double>(pw) / 6), pb - static_cast<int>(ph * Clamp01(heights_[j]))};
}

int CurveMaker::HandleAt(Point p) const {
    // Each handle's hit area is a half-open square 2*kHitReach on a side; where squares overlap,
    // the lower index wins.
    for (int j = 0; j < kPoints; ++j) {
        const Point c = HandleCentre(j);
        if (p.x >= c.x - kHitReach && p.x < c.x + kHitReach && p.y >= c.y - kHitReach && p.y < c.y + kHitReach) return j;
    }
    return -1;
}

void CurveMaker::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FillRect(b.left, b.top, b.right, b.bottom, ColorBlack, 256, &area);
    const bool enabled = IsEnabled();
    const int selectedOpacity = enabled ? 256 : 100, otherOpacity = enabled ? 128 : 50;
    const double pl = b.left + kInset, pb = b.bottom - kInset, pr = b.right - kInset;
    const double pw = b.Width() - 2 * kInset, ph = b.Height() - 2 * kInset;
    // Maps a height in 0..1 to a buffer row, with 0 at the plot's bottom.
    auto row = [&](double y) { return pb - y * ph; };
    PolygonFiller& filler = PolygonFiller::Shared();

    const int selected = SelectedChannel();
    // The other channels come first and the selected one last, so it is drawn on top.
    int order[kChannels], n = 0;
    for (int c = 0; c < kChannels; ++c)
        if (c != selected) order[n++] = c;
    order[n] = selected;

    for (int c : order) {
        const bool isSelected = c == selected;
        const double width = isSelected ? 2.5 : 1.25;
        const int opacity = isSelected ? selectedOpacity : otherOpacity;
        const uint32_t colour = ChannelColour(c);
        double h[6];
        ChannelHeights(c, h);
        // Each piece spans steps pixel columns: for a plot 120 wide, m is 10 and steps is 20.
        const double m = pw / 12;
        const int steps = static_cast<int>(pw / 6);
        double x = pl + m, y = row(h[0] / 2);
        filler.DrawThickLine(pl, pb, x, y, width, colour, buffer, opacity, false, &area);
        // Five quadratic pieces between the midpoints of the control heights, drawn a pixel column at a time.
        for (int j = 0; j < kPoints && steps > 0; ++j) {
            // The first piece starts halfway between 0 and h[0], where the opening line ended;
            // each piece uses h[j] as its control point.
            const double start = j == 0 ? h[0] / 2 : (h[j - 1] + h[j]) / 2;
            const double end = (h[j] + h[j + 1]) / 2;
            for (int k = 1; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                const double ny = row(start * (1 - t) * (1 - t) + 2 * t * (1 - t) * h[j] + t * t * end);
                filler.DrawThickLine(x, y, x + 1, ny, width, colour, buffer, opacity, false, &area);
                x += 1;
                y = ny;
            }
        }
        // A straight line finishes the curve at the right edge, at the last height.
        filler.DrawThickLine(x, y, pr - 1, row(h[5]), width, colour, buffer, opacity, false, &area);
        // Handles are placed from this cache, so they match the last drawn curve of the selected
        // channel.
        if (isSelected)
            for (int i = 0; i < 6; ++i) heights_[i] = h[i];
    }

    VectorPath& path = VectorPath::Shared();
    for (int j = 0; j < kPoints; ++j) {
        Point c = HandleCentre(j);
        c = {c.x + b.left, c.y + b.top};
        // The handle being dragged shows gold.
        const uint32_t colour = DragMode() == kPressDrag && j == dragged_ ? ColorGold : ColorGray179;
        const Rect square{c.x - 3, c.y - 3, c.x + 3, c.y + 3};
        path.SetEllipseInRect(square);
        Rasterizer::Shared().FillPath(path, buffer, colour, selectedOpacity, false, &area, 0);
        path.SetEllipseInRect(square);
        Rasterizer::Shared().FillPath(path, buffer, colour, selectedOpacity, false, &area, 1.0);
    }
}

void CurveMaker::EndPress() {
    SetDragMode(kNoDrag);
    Repaint();
}

int CurveMaker::MouseHover(WindowContext*, int x, int y, const ModifierKeys& keys) {
    return !keys.control && HandleAt({x, y}) >= 0 ? kHandleCursor : 0;
}

void CurveMaker::MouseDown(WindowContext*, int x, int y) {
    dragged_ = -1;
    const int j = HandleAt({x, y});
    if (j < 0) return;
    // The handle's parameter lies at offset 4 into the selected channel's block, after the four
    // values passed first to CurveControlPoints.
    const int index = j + kValuesPerChannel * SelectedChannel() + 4;
    // Control-click resets that value to its default instead of starting a drag.
    if (PressControl()) {
        if (Parameter* p = BoundParameter(index)) p->EditToDefault();
        EndPress();
        return;
    }
    dragged_ = j;
    const Point c = HandleCentre(j);
    grab_ = {x - c.x, y - c.y};
    // Repaint so the grabbed handle shows gold.
    Repaint();
}

void CurveMaker::MouseDrag(WindowContext* context, int, int) {
    if (dragged_ < 0) return;
    float dx = 0, dy = 0;
    // The pointer's position is ignored; only the root's vertical delta moves the value, and
    // moving up raises it. With no root, dy stays 0 and nothing changes.
    if (TopControlPane* root = RootPane()) root->LastMouseDelta(dx, dy);
    if (auto* p = dynamic_cast<DoubleParameter*>(BoundParameter(dragged_ + kValuesPerChannel * SelectedChannel() + 4))) {
        double value = 0;
        p->GetValue(value);
        p->SetValue(value - dy * dragStep_);
    }
    SyncAndRepaint();
    // The cursor stays hidden for the whole drag; MouseUp shows it again.
    context->ShowMouseCursor(false);
}

void CurveMaker::MouseUp(WindowContext* context, int, int) {
    if (dragged_ >= 0) {
        Point c = HandleCentre(dragged_);
        LocalToWindow(c);
        // Puts the pointer on the handle's new position, since the hidden cursor did not follow
        // the handle.
        context->WarpCursor(c);
    }
    context->ShowMouseCursor(true);
    dragged_ = -1;
}

bool CurveMaker::SyncFromParameters() {
    bool changed = false;
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < kValuesPerChannel; ++i) {
            auto* p = dynamic_cast<DoubleParameter*>(BoundParameter(kValuesPerChannel * c + i));
            if (!p) continue;
            double v = 0;
            p->GetValue(v);
            // Only changed values are written, and the result is true when any value changed.
            if (Differs(v, values_[c][i])) {
                values_[c][i] = v;
                changed = true;
            }
        }
    return changed;
}
