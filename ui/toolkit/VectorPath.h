#pragma once
#include "ui/toolkit/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A point of path geometry in pixels of the target buffer; pixel (x, y) covers [x, x + 1) × [y, y + 1).
struct PathPoint {
    double x = 0;
    double y = 0;
};

// An outline of lines, cubic curves and arcs, read by the rasterizer verb by verb. Widgets build
// their shape into the shared path (Shared) with one of the shape builders and fill it at once;
// each builder replaces the path by one closed contour. The builders' contours run clockwise on
// the screen, the ellipse's counter-clockwise.
class VectorPath {
public:
    enum Verb : int32_t { kMoveTo = 1, kLineTo = 2, kCurveTo = 3, kArcTo = 4, kClose = 5, kEnd = 6 };

    static VectorPath& Shared();

    void Clear();
    void MoveTo(PathPoint p);
    void LineTo(PathPoint p);
    void CurveTo(PathPoint control1, PathPoint control2, PathPoint end);
    // An arc around centre from the current point to end, its radius changing linearly between the two.
    void ArcTo(PathPoint centre, PathPoint end);
    void Close();

    void SetRoundRectCorners(const Rect& rect, double r, bool topLeftRounded, bool topRightRounded,
                             bool bottomLeftRounded, bool bottomRightRounded);
    // Top corners rounded, bottom ones square.
    void SetTabShape(const Rect& rect, double r);
    // Two straight sides joined by one cubic at each end (a flattened half circle).
    void SetCapsule(const Rect& rect, double r);
    // A parallelogram with rounded corners: the top edge moved right by slant (horizontal), or the
    // right edge moved down by it (vertical); a negative slant leans the other way.
    void SetSlantedRoundRect(const Rect& rect, double r, double slant, bool horizontal);
    void SetEllipse(PathPoint centre, double radiusX, double radiusY);
    void SetEllipseInRect(const Rect& rect);

    // Reading, from the start after Rewind: the next verb (kEnd past the last) and its points.
    void Rewind();
    int32_t NextVerb();
    // False when the path holds fewer points than its verbs name; the point is then left as it was.
    bool NextPoint(PathPoint& p);

    const std::vector<int32_t>& Verbs() const { return verbs_; }
    const std::vector<PathPoint>& Points() const { return points_; }

private:
    std::vector<int32_t> verbs_;
    std::vector<PathPoint> points_;
    size_t verbCursor_ = 0;
    size_t pointCursor_ = 0;
};
