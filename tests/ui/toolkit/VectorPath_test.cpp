#include "ui/toolkit/VectorPath.h"

#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

double FilledArea(VectorPath& path, int size, Rect* inkBounds = nullptr) {
    ImageBuffer b;
    b.Allocate(size, size, false);
    Rasterizer raster;
    raster.FillPath(path, b, 0xFFFFFF, 256, false, nullptr, 0);
    double area = 0;
    Rect ink{size, size, 0, 0};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int a = int(b.PixelAt(x, y) >> 24);
            area += a / 255.0;
            if (a) ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
        }
    if (inkBounds) *inkBounds = ink;
    return area;
}

struct BuilderCase {
    const char* name;
    std::function<void(VectorPath&)> build;
    double area;  // of the shape, in pixels
    bool withinRect = true;
};

TEST(VectorPathTest, BuildersWriteOneClosedContourOfTheRightSize) {
    const Rect r{4, 4, 44, 24};  // 40 × 20
    const double corners = 4 * 4 * (1 - 3.14159265 / 4);  // four corners of radius 2 cut off a square
    // A capsule's end cubic bulges 0.6 r H beyond its straight part.
    const BuilderCase cases[] = {
        {"square corners", [&](VectorPath& p) { p.SetRoundRectCorners(r, 2, false, false, false, false); }, 800},
        {"round corners", [&](VectorPath& p) { p.SetRoundRectCorners(r, 2, true, true, true, true); }, 800 - corners},
        {"tab", [&](VectorPath& p) { p.SetTabShape(r, 2); }, 800 - corners / 2},
        {"capsule", [&](VectorPath& p) { p.SetCapsule(r, 10); }, (40 - 20) * 20 + 2 * 0.6 * 10 * 20},
        {"slant right", [&](VectorPath& p) { p.SetSlantedRoundRect(r, 2, 6, true); }, 680},
        {"slant left", [&](VectorPath& p) { p.SetSlantedRoundRect(r, 2, -6, true); }, 680},
        {"slant down", [&](VectorPath& p) { p.SetSlantedRoundRect(r, 2, 6, false); }, 800 - 6 * 40},
        {"slant up", [&](VectorPath& p) { p.SetSlantedRoundRect(r, 2, -6, false); }, 800 - 6 * 40},
        // Each quarter's radius runs linearly from rx to ry with the angle: exact for a circle, a
        // little fuller than an ellipse between the axes, and past the rect there.
        {"ellipse", [&](VectorPath& p) { p.SetEllipseInRect(r); }, 3.14159265 * (400 + 200 + 100) / 3, false},
        {"circle", [&](VectorPath& p) { p.SetEllipseInRect({4, 4, 24, 24}); }, 3.14159265 * 100, false},
    };
    for (const BuilderCase& c : cases) {
        VectorPath p;
        p.MoveTo({0, 0});  // replaced by every builder
        c.build(p);
        ASSERT_GE(p.Verbs().size(), 3u) << c.name;
        EXPECT_EQ(p.Verbs().front(), VectorPath::kMoveTo) << c.name;
        EXPECT_EQ(p.Verbs().back(), VectorPath::kClose) << c.name;
        EXPECT_EQ(std::count(p.Verbs().begin(), p.Verbs().end(), int32_t(VectorPath::kMoveTo)), 1) << c.name;
        EXPECT_NEAR(p.Points().back().x, p.Points().front().x, 1e-9) << c.name;
        EXPECT_NEAR(p.Points().back().y, p.Points().front().y, 1e-9) << c.name;
        Rect ink;
        // Every span takes one sub-sample column more than it covers: about 1/8 pixel a row.
        EXPECT_NEAR(FilledArea(p, 50, &ink), c.area + 20 / 8.0, 0.04 * c.area) << c.name;
        if (!c.withinRect) continue;
        EXPECT_GE(ink.left, r.left) << c.name;
        EXPECT_GE(ink.top, r.top) << c.name;
        EXPECT_LE(ink.right, r.right + 1) << c.name;
        EXPECT_LE(ink.bottom, r.bottom) << c.name;
    }
}

TEST(VectorPathTest, EllipseIsFourArcsCounterClockwise) {
    VectorPath p;
    p.SetEllipse({10, 10}, 10, 5);
    const std::vector<int32_t> verbs = {VectorPath::kMoveTo, VectorPath::kArcTo, VectorPath::kArcTo,
                                        VectorPath::kArcTo,  VectorPath::kArcTo, VectorPath::kClose};
    EXPECT_EQ(p.Verbs(), verbs);
    // Start on the right, next end at the top: counter-clockwise on the screen.
    EXPECT_EQ(p.Points()[0].x, 20);
    EXPECT_EQ(p.Points()[2].y, 5);
}

TEST(VectorPathTest, ReadingPastTheEndStops) {
    VectorPath p;
    p.SetTabShape({0, 0, 10, 10}, 2);
    p.Rewind();
    size_t verbs = 0;
    PathPoint pt;
    while (p.NextVerb() != VectorPath::kEnd) ++verbs;
    EXPECT_EQ(verbs, p.Verbs().size());
    size_t points = 0;
    while (p.NextPoint(pt)) ++points;
    EXPECT_EQ(points, p.Points().size());
}

}  // namespace
