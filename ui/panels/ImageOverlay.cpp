/*
 * Draws and edits gold handles over the look's picture for the look pane's selected tool. A tool
 * of overlay kind 1 gets a spot: a centre handle, an outer radius ring and a dashed inner spread
 * ring. Kind 2 gets a line with two endpoints and an optional split. Each draw, hit test and drag
 * rebuilds this geometry from the tool's overlay parameters, mapping slider positions into overlay
 * coordinates through the image origin and zoom, and SetPoints maps dragged points back the other
 * way. A press goes MouseDown (hit test, cached geometry and part), then MouseDrag into DragSpot
 * or DragLine, and MouseUp ends it. Tick fades the handles out when idle, and hover and presses
 * wake them.
 */
#include "ui/panels/ImagePanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/model/DoubleParameter.h"
#include "app/model/ParameterOwner.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/VectorPath.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kMoveCursor = 3, kHandCursor = 1004;
constexpr double kStroke = 1.5;

// Slider position of an image coordinate: value 0 is the centre, the edges are -50 % and +50 %.
double PositionOf(double coordinate, double size) { return size != 0 ? (coordinate / size + 0.5) / 2 : 0.5; }
// Inverse of PositionOf; for example, size 400: PositionOf(200, 400) = (0.5 + 0.5) / 2 = 0.5, and
// CoordinateOf at position 0.5 gives (1 - 0.5) * 400 = 200. A zero size makes PositionOf return
// 0.5.
double CoordinateOf(const DoubleParameter& p, double size) { return (2 * p.Position() - 0.5) * size; }

// Outlines a circle in gold at the kStroke width, clipped to area; the shared path is overwritten
// on each call.
void StrokeCircle(ImageBuffer& buffer, double cx, double cy, double r, int opacity, const Rect& area) {
    VectorPath& path = VectorPath::Shared();
    path.SetEllipse({cx, cy}, r, r);
    Rasterizer::Shared().FillPath(path, buffer, ColorGold, opacity, false, &area, kStroke);
}

void GoldLine(ImageBuffer& buffer, double x0, double y0, double x1, double y1, double width, int opacity, const Rect& area) {
    PolygonFiller::Shared().DrawThickLine(x0, y0, x1, y1, width, ColorGold, buffer, opacity, false, &area);
}
}  // namespace

// ---- Finding the tool and the picture

EditorServices* ImageOverlay::Host() const { return HostWhileInTree(*this, host_); }

// Null when there is no host, no look pane or no selected tool, so every caller must check the
// result.
ToolPane* ImageOverlay::Tool() const {
    EditorServices* panel = Host();
    LookPane* look = panel ? panel->GetLookPane() : nullptr;
    return look ? look->SelectedTool() : nullptr;
}

ImagePanel* ImageOverlay::Panel() const {
    EditorServices* panel = Host();
    LookPane* look = panel ? panel->GetLookPane() : nullptr;
    return look ? look->GetImagePanel() : nullptr;
}

double ImageOverlay::Zoom() const {
    const EditorServices* panel = Host();
    return panel ? panel->ZoomFactor() : 1.0;
}

// Leaves (0, 0) when there is no image panel.
void ImageOverlay::ImageOrigin(double& x, double& y) const {
    x = y = 0;
    ImagePanel* panel = Panel();
    if (!panel) return;
    // Through the window, so the scroll position and the viewport's place are both counted.
    Point p{ImagePanel::kMarginX, ImagePanel::kMarginY};
    panel->LocalToWindow(p);
    WindowToLocal(p);
    x = p.x;
    y = p.y;
}

// Undoes ImageOrigin and the zoom; for example, origin (20, 10), zoom 2 and point (120, 60) give
// (50, 25). A zero zoom leaves the offset unscaled.
void ImageOverlay::OverlayToImage(double& x, double& y) const {
    double ox, oy;
    ImageOrigin(ox, oy);
    x -= ox;
    y -= oy;
    const double z = Zoom();
    if (z != 0) x /= z, y /= z;
}

// ---- Geometry

bool ImageOverlay::SpotGeometry(Spot& spot) const {
    ToolPane* tool = Tool();
    ImagePanel* panel = Panel();
    // Parameters 0 and 1 are the centre positions, 2 the radius value and 3 the spread position;
    // any missing one drops the overlay.
    if (!tool || !panel || tool->OverlayKind() != 1) return false;
    DoubleParameter* p[4];
    for (int i = 0; i < 4; ++i)
        if (!(p[i] = tool->OverlayParameter(i))) return false;
    Rect image;
    panel->ImageRect(image);
    spot.w = image.Width();
    spot.h = image.Height();
    // Outer radius is the radius value times half the diagonal in image pixels, at least 9. For
    // example, a 300 x 400 image has d = 500, so radius 0.2 gives 50. Spread 0.4 then gives inner
    // min(47.5, 30) = 30. The 10.5 floor lets inner exceed outer on small spots.
    spot.d = std::sqrt(spot.w * spot.w + spot.h * spot.h);
    double radius = 0;
    p[2]->GetValue(radius);
    const double outer = std::max(9.0, radius * spot.d * 0.5);
    const double inner = std::max(10.5, std::min(outer - 2.5, (1 - p[3]->Position()) * outer));
    double ox, oy;
    ImageOrigin(ox, oy);
    const double z = Zoom();
    spot.cx = ox + CoordinateOf(*p[0], spot.w) * z;
    spot.cy = oy + CoordinateOf(*p[1], spot.h) * z;
    // The radii and the 8-pixel centre handle are scaled by the zoom into overlay units; w, h and
    // d stay in image pixels.
    spot.outer = outer * z;
    spot.inner = inner * z;
    spot.handle = 8 * z;
    return true;
}

bool ImageOverlay::LineGeometry(Line& line) const {
    ToolPane* tool = Tool();
    ImagePanel* panel = Panel();
    if (!tool || !panel || tool->OverlayKind() != 2) return false;
    DoubleParameter* p[4];
    for (int i = 0; i < 4; ++i)
        if (!(p[i] = tool->OverlayParameter(i))) return false;
    Rect image;
    panel->ImageRect(image);
    line.w = image.Width();
    line.h = image.Height();
    double ox, oy;
    ImageOrigin(ox, oy);
    const double z = Zoom();
    line.ax = ox + CoordinateOf(*p[0], line.w) * z;
    line.ay = oy + CoordinateOf(*p[1], line.h) * z;
    line.bx = ox + CoordinateOf(*p[2], line.w) * z;
    line.by = oy + CoordinateOf(*p[3], line.h) * z;
    // The optional fifth parameter places the split between A and B, clamped to 0.01..0.99;
    // without it the point is the midpoint and no split line exists.
    DoubleParameter* split = tool->OverlayParameter(4);
    line.hasSplit = split != nullptr;
    const double t = split ? std::clamp(split->Position(), 0.01, 0.99) : 0.5;
    line.mx = line.ax + (line.bx - line.ax) * t;
    line.my = line.ay + (line.by - line.ay) * t;
    return true;
}

// ---- Hit tests

int ImageOverlay::HitTestSpot(double x, double y, const Spot& spot, double& ringGrab) const {
    const double l = std::hypot(x - spot.cx, y - spot.cy);
    // A pass with 1-pixel tolerance runs before a 15-pixel one, so an exact hit on one ring wins
    // over a near hit on the other. The outer ring only counts outside the inner ring, and the
    // inner ring only outside the handle. ringGrab keeps the signed press offset from the ring so
    // a drag does not jump.
    for (double tolerance : {1.0, 15.0}) {
        if (std::fabs(l - spot.outer) < tolerance && l > spot.inner) {
            ringGrab = l - spot.outer;
            return 2;
        }
        if (std::fabs(l - spot.inner) < tolerance && l > spot.handle) {
            ringGrab = l - spot.inner;
            return 1;
        }
    }
    // Anywhere else inside the outer ring grabs the centre (part 0); -1 means outside.
    if (l < spot.outer) {
        ringGrab = l - spot.handle;
        return 0;
    }
    return -1;
}

bool ImageOverlay::HitTestLine(double x, double y, Line& line) const {
    const double px[2] = {line.ax, line.bx}, py[2] = {line.ay, line.by};
    // Endpoint boxes are tried at 1 then 25 pixels, so a close endpoint wins over the other; part
    // 0 is A and 1 is B, with the press offset kept in grab.
    for (double tolerance : {1.0, 25.0})
        for (int j = 0; j < 2; ++j) {
            const double dx = x - px[j], dy = y - py[j];
            if (-tolerance <= dx && dx <= tolerance && -tolerance <= dy && dy < tolerance) {
                line.part = j;
                line.grabX = dx;
                line.grabY = dy;
                return true;
            }
        }
    if (line.hasSplit) {
        // The split line is grabbed within 10 pixels along the direction from the split point
        // towards B, anywhere across its length, matching the perpendicular line drawn across the
        // overlay.
        const double ux = line.bx - line.mx, uy = line.by - line.my, length = std::hypot(ux, uy);
        if (length != 0) {
            const double along = ((x - line.mx) * ux + (y - line.my) * uy) / length;
            if (along > -10 && along < 10) {
                line.part = 2;
                line.grabX = x - line.mx;
                line.grabY = y - line.my;
                return true;
            }
        }
    }
    // Within 25 pixels of segment AB the whole line moves (part 4) from the endpoints saved at the
    // press; any other press starts a new line at the press point (part 5). Hence the function
    // always returns true.
    const double vx = line.bx - line.ax, vy = line.by - line.ay, squared = vx * vx + vy * vy;
    double t = (x - line.ax) * vx + (y - line.ay) * vy;
    if (squared != 0) t /= squared;
    if (t >= 0 && t <= 1 && std::hypot(x - (line.ax + t * vx), y - (line.ay + t * vy)) < 25) {
        line.part = 4;
        line.pressAx = line.ax, line.pressAy = line.ay, line.pressBx = line.bx, line.pressBy = line.by;
    } else {
        line.part = 5;
        line.pressAx = x, line.pressAy = y;
    }
    line.grabX = x;
    line.grabY = y;
    return true;
}

// Cursor ids for hover; a spot, when present, hides any line test, and a line press that would
// start a new line (part 5) shows no cursor.
int ImageOverlay::HitCursor(double x, double y) {
    Spot spot;
    Line line;
    if (SpotGeometry(spot)) {
        double grab = 0;
        switch (HitTestSpot(x, y, spot, grab)) {
        case 0: return kHandCursor;
        case 1:
        case 2: return kMoveCursor;
        default: return 0;
        }
    }
    if (LineGeometry(line) && HitTestLine(x, y, line)) {
        if (line.part <= 2) return kMoveCursor;
        if (line.part == 4) return kHandCursor;
    }
    return 0;
}

// ---- Drawing

void ImageOverlay::DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) {
    if (!IsVisible()) return;
    const Rect area = ClipInBuffer(clip, offset);
    // dx and dy carry overlay coordinates into the buffer's. Opacity 256 is full strength, scaled
    // down by the fade.
    const double dx = offset.x - clip.left, dy = offset.y - clip.top;
    // A bypassed tool's handles stay in view, dimmed; they take no presses then.
    int opacity = IsEnabled() ? 256 : 100;
    if (Opacity() < 1) opacity = static_cast<int>(opacity * Opacity());
    if (opacity <= 0) return;
    Spot spot;
    Line line;
    if (SpotGeometry(spot)) {
        const double cx = spot.cx + dx, cy = spot.cy + dy;
        StrokeCircle(buffer, cx, cy, spot.handle, opacity, area);
        StrokeCircle(buffer, cx, cy, spot.outer, opacity, area);
        // The inner ring is cut into dashes and gaps of about 5 pixels: count = inner * pi / 5
        // rounded, each dash half of its 2pi / count sector; for example, inner 30 gives 19
        // dashes.
        const int dashes = static_cast<int>(spot.inner * kPi / 5 + 0.5);
        for (int i = 0; i < dashes; ++i) {
            const double a0 = 2 * i * kPi / dashes, a1 = (2 * i + 1) * kPi / dashes;
            GoldLine(buffer, cx + spot.inner * std::cos(a0), cy + spot.inner * std::sin(a0), cx + spot.inner * std::cos(a1),
                 cy + spot.inner * std::sin(a1), kStroke, opacity, area);
        }
    } else if (LineGeometry(line)) {
        const double ax = line.ax + dx, ay = line.ay + dy, bx = line.bx + dx, by = line.by + dy;
        // The line is split into steps of about 5 pixels and every other step is drawn, so it
        // shows dashed.
        const int n = static_cast<int>(std::hypot(bx - ax, by - ay) / 5 + 0.5);
        if (n > 0) {
            const double sx = (bx - ax) / n, sy = (by - ay) / n;
            for (int k = 0; k < n; k += 2) GoldLine(buffer, ax + k * sx, ay + k * sy, ax + (k + 1) * sx, ay + (k + 1) * sy, kStroke, opacity, area);
        }
        // Perpendicular ticks, 20 pixels each side, mark A and B; the split line uses the same
        // direction and reaches twice the overlay width each way so it crosses the whole view.
        const double angle = std::atan2(by - ay, bx - ax) + kPi / 2;
        const double ux = std::cos(angle), uy = std::sin(angle);
        GoldLine(buffer, ax - 20 * ux, ay - 20 * uy, ax + 20 * ux, ay + 20 * uy, kStroke, opacity, area);
        GoldLine(buffer, bx - 20 * ux, by - 20 * uy, bx + 20 * ux, by + 20 * uy, kStroke, opacity, area);
        if (line.hasSplit) {
            const double reach = 2.0 * GetRect().Width(), mx = line.mx + dx, my = line.my + dy;
            GoldLine(buffer, mx - reach * ux, my - reach * uy, mx + reach * ux, my + reach * uy, 1.0, opacity, area);
        }
    }
}

// ---- Pointer

void ImageOverlay::Reset() {
    idle_ = false;
    SetOpacity(1.0);
    Layout();
    SetNeedsUpdate(true);
}

// Fades back in unless already fully opaque or already animating to 1; clearing idle_ restarts
// Tick's idle count.
void ImageOverlay::WakeUp() {
    idle_ = false;
    if (Opacity() < 1 && AnimationTargetOpacity() != 1) AnimateOpacityTo(1.0, kFadeInSeconds);
}

int ImageOverlay::MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) {
    if (ImagePanel* panel = Panel()) {
        // The overlay covers the picture: the pixel read-out and the zoom anchor still follow the pointer.
        Point p{x, y};
        LocalToWindow(p);
        panel->WindowToLocal(p);
        panel->MouseHover(context, p.x, p.y, keys);
        // While the panel is in its own press drag, it owns the pointer and the overlay shows no
        // cursor.
        if (panel->DragMode() == kPressDrag) return 0;
    }
    Rect visible;
    GetBounds(visible);
    ClipToVisible(visible);
    if (!visible.Contains({x, y})) return 0;
    const int cursor = HitCursor(x, y);
    if (cursor != 0) WakeUp();
    return cursor;
}

void ImageOverlay::MouseDown(WindowContext* context, int x, int y) {
    // A press on the panel's slice marker is handed to the image panel: end this press, capture
    // the pointer for the panel, and replay the press there with its modifiers in window
    // coordinates. The drag mode is then set before the panel's MouseDown in its own coordinates.
    if (ImagePanel* panel = Panel(); panel && panel->showSliceMarker) {
        Point p{x, y};
        LocalToWindow(p);
        panel->WindowToLocal(p);
        Rect marker;
        panel->SliceMarkerRect(marker);
        if (marker.Contains(p)) {
            EndPress();
            if (TopControlPane* root = RootPane()) root->SetCapturedPane(panel);
            ModifierKeys keys;
            keys.shift = PressShift(), keys.control = PressControl(), keys.alt = PressAlt(), keys.command = PressCommand();
            Point w{x, y};
            LocalToWindow(w);
            panel->BeginPress(context, w.x, w.y, keys, PressWasDoubleClick(), 0);
            panel->SetDragMode(kPressDrag);
            panel->MouseDown(context, p.x, p.y);
            return;
        }
    }
    WakeUp();
    dragKind_ = 0;
    // A disabled (bypassed) tool still shows dimmed handles but starts no drag.
    if (!IsEnabled()) return;
    if (SpotGeometry(spot_)) {
        const int part = HitTestSpot(x, y, spot_, ringGrab_);
        if (part < 0) return;
        spotPart_ = part;
        spotGrabX_ = x - spot_.cx;
        spotGrabY_ = y - spot_.cy;
        dragKind_ = 1;
    } else if (LineGeometry(line_)) {
        HitTestLine(x, y, line_);
        dragKind_ = 2;
    } else {
        return;
    }
    // The drag at the press point changes nothing, since each case compares with the current
    // geometry: a centre lands on itself, a ring radius equals itself, a line move has zero offset
    // and a new line is under 3 pixels.
    MouseDrag(context, x, y);
}

void ImageOverlay::MouseDrag(WindowContext*, int x, int y) {
    WakeUp();
    if (dragKind_ == 1) DragSpot(x, y);
    else if (dragKind_ == 2) DragLine(x, y);
    else return;
    SetNeedsUpdate(true);
}

void ImageOverlay::MouseUp(WindowContext*, int, int) { dragKind_ = 0; }

// Sets points pairs of overlay parameters from first on, at most two pairs. If any is missing,
// nothing is set. The change is bracketed by the first parameter's owner and reported in one
// ValuesChanged call. The image size comes from the geometry cached for the current drag kind.
void ImageOverlay::SetPoints(int first, const double* xy, int points) {
    ToolPane* tool = Tool();
    if (!tool) return;
    DoubleParameter* p[4] = {};
    for (int i = 0; i < 2 * points; ++i)
        if (!(p[i] = tool->OverlayParameter(first + i))) return;
    ParameterOwner* owner = p[0]->Owner();
    if (!owner) return;
    const double w = dragKind_ == 1 ? spot_.w : line_.w, h = dragKind_ == 1 ? spot_.h : line_.h;
    std::vector<Parameter*> changed;
    owner->EditBegins(p[0]);
    for (int k = 0; k < points; ++k) {
        double u = xy[2 * k], v = xy[2 * k + 1];
        OverlayToImage(u, v);
        p[2 * k]->SetPosition(PositionOf(u, w));
        p[2 * k + 1]->SetPosition(PositionOf(v, h));
        changed.push_back(p[2 * k]);
        changed.push_back(p[2 * k + 1]);
    }
    owner->ValuesChanged(changed);
}

void ImageOverlay::DragSpot(double x, double y) {
    ToolPane* tool = Tool();
    Spot now;
    if (!tool || !SpotGeometry(now)) return;
    // The geometry is refreshed each step so the drag follows values changed elsewhere.
    spot_ = now;
    const double z = Zoom();
    if (spotPart_ == 0) {
        const double centre[2] = {x - spotGrabX_, y - spotGrabY_};
        if (centre[0] == spot_.cx && centre[1] == spot_.cy) return;
        SetPoints(0, centre, 1);
    } else {
        // New ring radius is the pointer's distance minus the press offset from the ring.
        const double r = std::hypot(x - spot_.cx, y - spot_.cy) - ringGrab_;
        if (spotPart_ == 2 && r != spot_.outer) {
            // Inverse of outer = radius * d / 2: for example, z = 2, r = 100 and d = 500 give 50
            // image pixels and a radius of 0.2.
            if (DoubleParameter* radius = tool->OverlayParameter(2))
                radius->SetValue((z != 0 ? r / z : r) / (spot_.d / 2));
        } else if (spotPart_ == 1 && r != spot_.inner && spot_.outer != 0) {
            // Inverse of inner = (1 - spread) * outer, both in overlay units; for example, outer
            // 100 and r 60 give 0.4.
            if (DoubleParameter* spread = tool->OverlayParameter(3)) spread->EditPosition(1 - r / spot_.outer);
        }
    }
}

void ImageOverlay::DragLine(double x, double y) {
    ToolPane* tool = Tool();
    Line now;
    if (!tool || !LineGeometry(now)) return;
    // Only the geometry is refreshed; part, grab and press fields from the press are kept.
    line_.w = now.w, line_.h = now.h;
    line_.ax = now.ax, line_.ay = now.ay, line_.bx = now.bx, line_.by = now.by, line_.mx = now.mx, line_.my = now.my;
    line_.hasSplit = now.hasSplit;
    switch (line_.part) {
    case 0:
    case 1: {
        const double point[2] = {x - line_.grabX, y - line_.grabY};
        const double oldX = line_.part == 0 ? line_.ax : line_.bx, oldY = line_.part == 0 ? line_.ay : line_.by;
        if (point[0] == oldX && point[1] == oldY) return;
        SetPoints(line_.part == 0 ? 0 : 2, point, 1);
        break;
    }
    case 4: {
        const double mx = x - line_.grabX, my = y - line_.grabY;
        // Both endpoints shift by the pointer's offset from the press, taken from the press-time
        // endpoints so the line does not drift.
        const double points[4] = {line_.pressAx + mx, line_.pressAy + my, line_.pressBx + mx, line_.pressBy + my};
        if (points[0] == line_.ax && points[1] == line_.ay) return;
        SetPoints(0, points, 2);
        break;
    }
    case 5: {
        // A new line needs a drag longer than 3 pixels from the press.
        if (std::hypot(x - line_.pressAx, y - line_.pressAy) <= 3) return;
        const double points[4] = {line_.pressAx, line_.pressAy, x, y};
        // From now on the drag moves B with a zero offset, so B stays under the pointer.
        line_.part = 1;
        line_.grabX = line_.grabY = 0;
        SetPoints(0, points, 2);
        break;
    }
    case 2: {
        DoubleParameter* split = tool->OverlayParameter(4);
        const double vx = line_.bx - line_.ax, vy = line_.by - line_.ay, squared = vx * vx + vy * vy;
        if (!split || squared == 0) return;
        // Split position is the fraction of AB covered by the pointer, less the grab, projected
        // onto AB; for example, A (0,0), B (100,0) and (30,5) give 0.3. LineGeometry clamps it on
        // the next read.
        split->EditPosition(((x - line_.grabX - line_.ax) * vx + (y - line_.grabY - line_.ay) * vy) / squared);
        break;
    }
    default: break;
    }
}

// ---- Fading

void ImageOverlay::Tick(WindowContext*) {
    // Runs the idle fade. Each tick without a WakeUp leaves idle_ true. The second idle tick in a
    // row arms a deadline kIdleSeconds ahead, and the first tick past it starts the fade out. Any
    // WakeUp in between disarms it, so the count starts again.
    if (Opacity() == 0 || OpacityAnimating()) return;
    bool fading = false;
    if (idle_) {
        if (fadeArmed_ && NowSeconds() >= fadeDeadline_) {
            AnimateOpacityTo(0.0, kFadeOutSeconds);
            fading = true;
        } else if (!fadeArmed_) {
            fadeDeadline_ = NowSeconds() + kIdleSeconds;
        }
    }
    fadeArmed_ = idle_;
    if (!fading) idle_ = true;
}
