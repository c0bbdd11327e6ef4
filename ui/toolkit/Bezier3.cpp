/*
 * Flattens a cubic Bézier by halving it with de Casteljau until each piece's ends lie within the
 * tolerance on both axes or the depth limit is reached. Each piece's end point then goes to
 * AddVertex, in order from p0 to p3; p0 itself is never added.
 */
#include "ui/toolkit/Bezier3.h"

#include <algorithm>
#include <cmath>

Bezier3::~Bezier3() = default;

void Bezier3::SetControlPoints(PathPoint p0, PathPoint c1, PathPoint c2, PathPoint p3) {
    control_[0] = p0;
    control_[1] = c1;
    control_[2] = c2;
    control_[3] = p3;
}

void Bezier3::Flatten(double tolerance, int maxDepth) { Subdivide(control_, 0, tolerance, maxDepth); }

void Bezier3::Subdivide(const PathPoint points[4], int depth, double tolerance, int maxDepth) {
    // Spread is the larger axis distance between the piece's ends; at maxDepth 0 only p3 is added.
    double spread = std::max(std::fabs(points[3].x - points[0].x), std::fabs(points[3].y - points[0].y));
    if (tolerance >= spread || depth >= maxDepth) {
        AddVertex(points[3]);
        return;
    }
    PathPoint left[4], right[4];
    Split(points, left, right);
    Subdivide(left, depth + 1, tolerance, maxDepth);
    Subdivide(right, depth + 1, tolerance, maxDepth);
}

void Bezier3::Split(const PathPoint points[4], PathPoint left[4], PathPoint right[4]) {
    auto mid = [](PathPoint a, PathPoint b) { return PathPoint{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; };
    PathPoint m01 = mid(points[0], points[1]), m12 = mid(points[1], points[2]), m23 = mid(points[2], points[3]);
    PathPoint m012 = mid(m01, m12), m123 = mid(m12, m23);
    PathPoint m = mid(m012, m123);
    left[0] = points[0];
    left[1] = m01;
    left[2] = m012;
    left[3] = m;
    right[0] = m;
    right[1] = m123;
    right[2] = m23;
    right[3] = points[3];
}
