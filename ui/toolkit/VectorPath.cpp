/*
 * Records a path as two parallel streams: verbs, and the points they consume. MoveTo and LineTo
 * take one point, CurveTo three, ArcTo two (centre and end), and Close none. Readers call Rewind
 * and then take NextVerb, reading the matching number of points with NextPoint. The Set* builders
 * Clear and rebuild the whole path. Because Shared hands out one instance, building a shape there
 * replaces whatever was built before.
 */
#include "ui/toolkit/VectorPath.h"

#include <cmath>

VectorPath& VectorPath::Shared() {
    // A function-local static, created on first use.
    static VectorPath path;
    return path;
}

void VectorPath::Clear() {
    verbs_.clear();
    points_.clear();
    // Also rewinds, so reading starts at the new path's beginning.
    Rewind();
}

void VectorPath::MoveTo(PathPoint p) {
    verbs_.push_back(kMoveTo);
    points_.push_back(p);
}

void VectorPath::LineTo(PathPoint p) {
    verbs_.push_back(kLineTo);
    points_.push_back(p);
}

void VectorPath::CurveTo(PathPoint control1, PathPoint control2, PathPoint end) {
    verbs_.push_back(kCurveTo);
    points_.push_back(control1);
    points_.push_back(control2);
    points_.push_back(end);
}

void VectorPath::ArcTo(PathPoint centre, PathPoint end) {
    verbs_.push_back(kArcTo);
    points_.push_back(centre);
    points_.push_back(end);
}

void VectorPath::Close() { verbs_.push_back(kClose); }

void VectorPath::Rewind() {
    verbCursor_ = 0;
    pointCursor_ = 0;
}

// Returns kEnd once the verbs run out. The point cursor moves separately, so a reader must take
// exactly the points each verb owns.
int32_t VectorPath::NextVerb() { return verbCursor_ < verbs_.size() ? verbs_[verbCursor_++] : kEnd; }

bool VectorPath::NextPoint(PathPoint& p) {
    if (pointCursor_ >= points_.size()) return false;
    p = points_[pointCursor_++];
    return true;
}

// The outline runs clockwise on screen from the top edge. A rounded corner is an arc centred r in
// from both edges. For example, rect 0,0,100,40 with r = 8 gives an arc centred at (92, 8) ending
// at (100, 8). A square corner is two lines through the corner point.
void VectorPath::SetRoundRectCorners(const Rect& rect, double r, bool topLeftRounded, bool topRightRounded,
                                     bool bottomLeftRounded, bool bottomRightRounded) {
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    Clear();
    MoveTo({L + r, T});
    LineTo({R - r, T});
    if (topRightRounded) {
        ArcTo({R - r, T + r}, {R, T + r});
    } else {
        LineTo({R, T});
        LineTo({R, T + r});
    }
    LineTo({R, B - r});
    if (bottomRightRounded) {
        ArcTo({R - r, B - r}, {R - r, B});
    } else {
        LineTo({R, B});
        LineTo({R - r, B});
    }
    LineTo({L + r, B});
    if (bottomLeftRounded) {
        ArcTo({L + r, B - r}, {L, B - r});
    } else {
        LineTo({L, B});
        LineTo({L, B - r});
    }
    LineTo({L, T + r});
    if (topLeftRounded) {
        ArcTo({L + r, T + r}, {L + r, T});
    } else {
        LineTo({L, T});
        LineTo({L + r, T});
    }
    Close();
}

// Only the top two corners are rounded; the bottom edge runs straight between the square corners.
void VectorPath::SetTabShape(const Rect& rect, double r) {
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    Clear();
    MoveTo({L + r, T});
    LineTo({R - r, T});
    ArcTo({R - r, T + r}, {R, T + r});
    LineTo({R, B});
    LineTo({L, B});
    LineTo({L, T + r});
    ArcTo({L + r, T + r}, {L + r, T});
    Close();
}

// The ends are cubic curves whose controls sit on the rect's corners. A wider-than-tall rect gets
// rounded left and right ends, any other gets rounded top and bottom. For example, 0,0,100,20 with
// r = 10 curves from (90, 0) to (90, 20).
void VectorPath::SetCapsule(const Rect& rect, double r) {
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    Clear();
    if (R - L > B - T) {
        MoveTo({L + r, T});
        LineTo({R - r, T});
        CurveTo({R, T}, {R, B}, {R - r, B});
        LineTo({L + r, B});
        CurveTo({L, B}, {L, T}, {L + r, T});
    } else {
        MoveTo({L, T + r});
        CurveTo({L, T}, {R, T}, {R, T + r});
        LineTo({R, B - r});
        CurveTo({R, B}, {L, B}, {L, B - r});
        LineTo({L, T + r});
    }
    Close();
}

namespace {

// The unit direction of (a, b), or (a, b) itself when it has no length.
void UnitDirection(double a, double b, double& ux, double& uy) {
    // A zero vector comes back as (0, 0), with no division.
    double len = std::sqrt(a * a + b * b);
    ux = len != 0 ? a / len : a;
    uy = len != 0 ? b / len : b;
}

}  // namespace

// Builds a parallelogram with rounded corners. When horizontal, the top and bottom stay level and
// the top is shifted by slant against the bottom; otherwise the sides stay upright and the top and
// bottom edges fall by slant across the width. Each corner is cut r along each edge, with (ux, uy)
// giving the unit direction of the slanted edge. A slant of 0 takes the negative branch with
// direction (0, 1), which gives a plain rounded rectangle.
void VectorPath::SetSlantedRoundRect(const Rect& rect, double r, double slant, bool horizontal) {
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // The curve controls sit 0.44 r along each edge from the corner. For example, r = 10 gives k =
    // 4.4.
    const double k = 0.44 * r;
    double ux = 0, uy = 0;
    Clear();
    if (horizontal) {
        const double H = B - T;
        if (slant > 0) {
            const double s = slant;
            UnitDirection(s, H, ux, uy);
            MoveTo({L + s + r, T});
            LineTo({R - r, T});
            CurveTo({R - k, T}, {R - k * ux, T + k * uy}, {R - r * ux, T + r * uy});
            LineTo({R - s + r * ux, B - r * uy});
            CurveTo({R - s + k * ux, B - k * uy}, {R - s, B}, {R - s - r, B});
            LineTo({L + r, B});
            CurveTo({L + k, B}, {L + k * ux, B - k * uy}, {L + r * ux, B - r * uy});
            LineTo({L + s - r * ux, T + r * uy});
            CurveTo({L + s - k * ux, T + k * uy}, {L + s, T}, {L + s + r, T});
        } else {
            const double a = -slant;
            UnitDirection(a, H, ux, uy);
            MoveTo({L + r, T});
            LineTo({R - a - r, T});
            CurveTo({R - a, T}, {R - a + k * ux, T + k * uy}, {R - a + r * ux, T + r * uy});
            LineTo({R - r * ux, B - r * uy});
            CurveTo({R - k * ux, B - k * uy}, {R - k, B}, {R - r, B});
            LineTo({L + a + r, B});
            CurveTo({L + a, B}, {L + a - k * ux, B - k * uy}, {L + a - r * ux, B - r * uy});
            LineTo({L + r * ux, T + r * uy});
            CurveTo({L + k * ux, T + k * uy}, {L + k, T}, {L + r, T});
        }
    } else {
        const double W = R - L;
        if (slant > 0) {
            const double s = slant;
            UnitDirection(W, s, ux, uy);
            MoveTo({L + r * ux, T + r * uy});
            LineTo({R - r * ux, T + s - r * uy});
            CurveTo({R - k * ux, T + s - k * uy}, {R, T + s}, {R, T + s + r});
            LineTo({R, B - r});
            CurveTo({R, B - k}, {R - k * ux, B - k * uy}, {R - r * ux, B - r * uy});
            LineTo({L + r * ux, B - s + r * uy});
            CurveTo({L + k * ux, B - s + k * uy}, {L, B - s}, {L, B - s - r});
            LineTo({L, T + r});
            CurveTo({L, T + k}, {L + k * ux, T + k * uy}, {L + r * ux, T + r * uy});
        } else {
            const double a = -slant;
            UnitDirection(W, a, ux, uy);
            MoveTo({L + r * ux, T + a - r * uy});
            LineTo({R - r * ux, T + r * uy});
            CurveTo({R - k * ux, T + k * uy}, {R, T + k}, {R, T + r});
            LineTo({R, B - a - r});
            CurveTo({R, B - a}, {R - k * ux, B - a + k * uy}, {R - r * ux, B - a + r * uy});
            LineTo({L + r * ux, B - r * uy});
            CurveTo({L + k * ux, B - k * uy}, {L, B - k}, {L, B - r});
            LineTo({L, T + a + r});
            CurveTo({L, T + a}, {L + k * ux, T + a - k * uy}, {L + r * ux, T + a - r * uy});
        }
    }
    Close();
}

// Four quarter arcs around the centre, starting at the right and passing through the top, which is
// counterclockwise on screen, the opposite way to the rounded rectangles. ArcTo stores only centre
// and end, so the radii are carried by the points.
void VectorPath::SetEllipse(PathPoint centre, double radiusX, double radiusY) {
    const double cx = centre.x, cy = centre.y;
    Clear();
    MoveTo({cx + radiusX, cy});
    ArcTo(centre, {cx, cy - radiusY});
    ArcTo(centre, {cx - radiusX, cy});
    ArcTo(centre, {cx, cy + radiusY});
    ArcTo(centre, {cx + radiusX, cy});
    Close();
}

void VectorPath::SetEllipseInRect(const Rect& rect) {
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // For example, rect 10,20,50,40 gives centre (30, 30) with radii 20 and 10.
    SetEllipse({L + 0.5 * (R - L), T + 0.5 * (B - T)}, 0.5 * (R - L), 0.5 * (B - T));
}
