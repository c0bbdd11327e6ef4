#pragma once
#include "ui/toolkit/VectorPath.h"

// Flattens one cubic Bézier (p0, c1, c2, p3) into vertices by recursive halving; a derived class
// receives the vertices. Only the end points of each piece are tested, so a piece whose ends lie
// within the tolerance on both axes becomes one segment whatever its control points.
class Bezier3 {
public:
    Bezier3() = default;
    Bezier3(const Bezier3&) = delete;
    Bezier3& operator=(const Bezier3&) = delete;

    void SetControlPoints(PathPoint p0, PathPoint c1, PathPoint c2, PathPoint p3);

    virtual void Flatten(double tolerance, int maxDepth);
    virtual void Subdivide(const PathPoint points[4], int depth, double tolerance, int maxDepth);
    // de Casteljau at t = 1/2.
    virtual void Split(const PathPoint points[4], PathPoint left[4], PathPoint right[4]);
    virtual void AddVertex(PathPoint point) = 0;
    virtual ~Bezier3();

protected:
    PathPoint control_[4];
};
