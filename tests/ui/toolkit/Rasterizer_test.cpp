/*
 * Tests the scan-converting path filler through a fixture that keeps one VectorPath and one
 * Rasterizer for a whole test, so each test either builds a fresh path or calls Clear() before
 * drawing again. The expectations fix the coverage arithmetic: a fully covered pixel gets alpha
 * 255, a half-covered one 128, and the column where an edge span ends gets 32, all scaled by an
 * opacity in 0..256. Further tests cover non-zero winding, clipping to the clip rect and the
 * buffer, alpha-only mode, degenerate paths, outline bands and reuse across buffer sizes. The last
 * test checks the halving that Bezier3 uses to flatten a cubic.
 */
#include "ui/toolkit/Rasterizer.h"

#include "ui/toolkit/AlphaMask.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/PolygonFiller.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes the top byte of a 0xAARRGGBB pixel. Drawn onto a transparent buffer, that byte is the
// pixel's coverage.
int Alpha(const ImageBuffer& b, int x, int y) { return int(b.PixelAt(x, y) >> 24); }

// A rectangle contour, clockwise on the screen unless asked otherwise, closed back at its start.
void AddRect(VectorPath& p, double l, double t, double r, double b, bool clockwise = true) {
    p.MoveTo({l, t});
    if (clockwise) {
        p.LineTo({r, t});
        p.LineTo({r, b});
        p.LineTo({l, b});
    } else {
        p.LineTo({l, b});
        p.LineTo({r, b});
        p.LineTo({r, t});
    }
    // The closing line back to (l, t) is required. ShapesThatDrawNothing shows that a contour
    // which does not return to its start, or which lacks Close, fills nothing.
    p.LineTo({l, t});
    p.Close();
}

// The path collects contours across calls until Clear(), so two AddRect calls in a row give one
// path with two contours.
class RasterizerTest : public ::testing::Test {
protected:
    // The defaults draw white at full opacity 256, with no alpha-only mode, no clip and no outline
    // band.
    void Fill(ImageBuffer& b, uint32_t colour = 0xFFFFFF, int opacity = 256, bool alphaOnly = false,
              const Rect* clip = nullptr, double outline = 0) {
        raster.FillPath(path, b, colour, opacity, alphaOnly, clip, outline);
    }
    VectorPath path;
    Rasterizer raster;
};

// The right edge lies exactly on x = 1, yet column 1 still gets the end-column coverage. The
// bottom edge at y = 4 is exclusive, so row 4 stays empty.
TEST_F(RasterizerTest, EveryEdgeSpanCoversItsEndColumn) {
    ImageBuffer b;
    b.Allocate(6, 6, false);
    AddRect(path, 0, 0, 1, 4);
    Fill(b, 0x123456);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(b.PixelAt(0, y), 0xFF123456u);
        EXPECT_EQ(b.PixelAt(1, y), 0x20123456u);  // coverage 32 onto transparent
        EXPECT_EQ(Alpha(b, 2, y), 0);
    }
    EXPECT_EQ(Alpha(b, 0, 4), 0);
}

TEST_F(RasterizerTest, HalfCoveredPixelsGetHalfTheCoverage) {
    ImageBuffer b;
    b.Allocate(6, 2, false);
    AddRect(path, 0.5, 0, 3, 1);
    Fill(b);
    // The left edge at 0.5 covers half of column 0, giving 128. The right edge at 3 gives column 3
    // the end-column value 32.
    EXPECT_EQ(Alpha(b, 0, 0), 128);
    EXPECT_EQ(Alpha(b, 1, 0), 255);
    EXPECT_EQ(Alpha(b, 2, 0), 255);
    EXPECT_EQ(Alpha(b, 3, 0), 32);

    // Half a pixel on an opaque black pixel: alpha stays, colour goes half way.
    ImageBuffer o;
    o.Allocate(3, 1, false);
    o.FillRect(0, 0, 3, 1, 0xFF000000, 256, nullptr);
    path.Clear();
    AddRect(path, 0.5, 0, 1, 1);
    Fill(o, 0xFFFFFF);
    // White at half coverage over opaque black moves each channel to 0x7F. Alpha stays at 0xFF
    // because the destination was already opaque.
    EXPECT_EQ(o.PixelAt(0, 0), 0xFF7F7F7Fu);
}

// Both rectangles cover columns 2 and 3. When the two contours turn the same way, the windings add
// to 2 and those columns fill. When they turn opposite ways, the windings cancel to 0 and cut a
// hole. Column 4 still has winding -1 there, which is non-zero, so it fills.
TEST_F(RasterizerTest, NonZeroWindingFillsOverlapsAndCutsHoles) {
    ImageBuffer same, opposite;
    same.Allocate(8, 1, false);
    opposite.Allocate(8, 1, false);
    AddRect(path, 0, 0, 4, 1);
    AddRect(path, 2, 0, 6, 1);
    Fill(same);
    path.Clear();
    AddRect(path, 0, 0, 4, 1);
    AddRect(path, 2, 0, 6, 1, false);
    Fill(opposite);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Alpha(same, x, 0), 255) << x;
    EXPECT_EQ(Alpha(opposite, 1, 0), 255);
    EXPECT_EQ(Alpha(opposite, 2, 0), 32);  // the first span's end column
    EXPECT_EQ(Alpha(opposite, 3, 0), 0);
    EXPECT_EQ(Alpha(opposite, 4, 0), 255);
}

TEST_F(RasterizerTest, OpacityScalesCoverage) {
    struct Case {
        int opacity;
        uint32_t expected;
    };
    // The results match coverage × opacity / 256. For example, 255 × 255 / 256 truncates to 254
    // (0xFE) and 255 × 128 / 256 to 127 (0x7F). Opacity 0 leaves the pixel untouched, colour
    // included.
    for (const Case& c : {Case{256, 0xFF102030u}, Case{255, 0xFE102030u}, Case{128, 0x7F102030u}, Case{0, 0u}}) {
        ImageBuffer b;
        b.Allocate(4, 4, false);
        path.Clear();
        AddRect(path, 0, 0, 2, 2);
        Fill(b, 0xAB102030, c.opacity);  // the colour's own alpha byte is not used
        EXPECT_EQ(b.PixelAt(0, 0), c.expected) << c.opacity;
    }
}

TEST_F(RasterizerTest, ClipAndBufferEdgesBoundEveryWrite) {
    ImageBuffer b;
    b.Allocate(10, 10, false);
    b.FillRect(0, 0, 10, 10, 0x11223344, 256, nullptr);
    const Rect clip{2, 3, 7, 8};
    // The radius of 40 covers the whole 10 × 10 buffer. Every pixel inside the clip becomes opaque
    // white, and every pixel outside it keeps 0x11223344.
    path.SetEllipse({5, 5}, 40, 40);  // far past every edge of the buffer
    Fill(b, 0xFFFFFF, 256, false, &clip);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(b.PixelAt(x, y), clip.Contains({x, y}) ? 0xFFFFFFFFu : 0x11223344u) << x << "," << y;

    // Without a clip, the buffer's own bounds limit the fill, so all 100 pixels turn black.
    Fill(b, 0x000000);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(b.PixelAt(x, y), 0xFF000000u);

    // A clip lying wholly outside the buffer must leave the buffer unchanged.
    const Rect outside{20, 20, 30, 30};
    Fill(b, 0xFFFFFF, 256, false, &outside);
    EXPECT_EQ(b.PixelAt(9, 9), 0xFF000000u);
}

// Rows padded to 8 pixels: a write past the right edge lands in the padding, where no memory
// checker sees it. Every drawer fills past all four edges of a 5 × 4 buffer, with tables left
// larger by a bigger buffer drawn first.
TEST_F(RasterizerTest, NoDrawerWritesIntoTheRowPadding) {
    // Drawing into 64 × 64 first, with both the rasterizer and the polygon filler, leaves their
    // working state sized for the larger buffer.
    ImageBuffer big;
    big.Allocate(64, 64, false);
    path.SetEllipse({32, 32}, 40, 40);
    Fill(big);
    PolygonFiller filler;
    const PathPoint bigQuad[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    filler.Fill(bigQuad, 4, 0xFFFFFF, big, 256, false, nullptr);
    ImageBuffer b;
    b.Allocate(5, 4, true);
    // With padding on, each 5-pixel row takes 8 four-byte pixels. Columns 5 to 7 are the padding
    // checked at the end.
    ASSERT_EQ(b.RowBytes(), 8 * 4);
    path.SetEllipse({2, 2}, 30, 30);
    Fill(b);
    Fill(b, 0, 256, true);
    const PathPoint quad[4] = {{-9, -9}, {20, -9}, {20, 20}, {-9, 20}};
    filler.Fill(quad, 4, 0xFFFFFF, b, 256, false, nullptr);
    filler.Fill(quad, 4, 0xFFFFFF, b, 256, true, nullptr);
    // The line runs from x = -5 to x = 30, so it crosses both the left and the right edge of the
    // 5-pixel-wide buffer.
    filler.DrawThickLine(-5, 2, 30, 2, 3, 0xFFFFFF, b, 256, false, nullptr);
    const uint8_t ink[64] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const AlphaMask mask{8, 8, 8, ink};
    mask.Draw(0, 0, 8, 8, b, 2, -2, 0xFFFFFF, 256, nullptr);
    Labeler labeler;
    labeler.SetFont(GetFont17_16());
    labeler.DrawTextAt(b, "WWW", -3, -4, false, 0xFFFFFF, 0x123456, false, nullptr, 256);
    labeler.DrawTextAt(b, "MMM", 3, -4, false, 0xFFFFFF, 0x123456, true, nullptr, 256);
    for (int y = 0; y < 4; ++y)
        for (int x = 5; x < 8; ++x) EXPECT_EQ(b.Row(y)[x], 0u) << x << "," << y;
}

// Every case must leave the buffer all zero: a path with too few vertices, a triangle not led back
// to its start, shapes lying wholly outside the buffer, and a contour without Close.
TEST_F(RasterizerTest, ShapesThatDrawNothing) {
    ImageBuffer b;
    b.Allocate(10, 10, false);
    struct Case {
        const char* what;
        void (*build)(VectorPath&);
    };
    const Case cases[] = {
        {"two vertices", [](VectorPath& p) { p.MoveTo({1, 1}); p.LineTo({8, 8}); p.Close(); }},
        {"triangle not led back to its start",
         [](VectorPath& p) { p.MoveTo({1, 1}); p.LineTo({8, 1}); p.LineTo({1, 8}); p.Close(); }},
        {"left of the buffer", [](VectorPath& p) { AddRect(p, -30, 1, -20, 8); }},
        {"below the buffer", [](VectorPath& p) { AddRect(p, 1, 20, 8, 30); }},
        {"no Close", [](VectorPath& p) { p.MoveTo({1, 1}); p.LineTo({8, 1}); p.LineTo({8, 8}); p.LineTo({1, 1}); }},
    };
    for (const Case& c : cases) {
        path.Clear();
        c.build(path);
        Fill(b);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(b.PixelAt(x, y), 0u) << c.what;
    }
    // Left and right are both 5, so the clip has zero width. Even a path covering the whole buffer
    // writes nothing.
    const Rect empty{5, 5, 5, 9};
    path.Clear();
    AddRect(path, 0, 0, 10, 10);
    Fill(b, 0xFFFFFF, 256, false, &empty);
    EXPECT_EQ(b.PixelAt(5, 5), 0u);
}

// In alpha-only mode, covered pixels get alpha 255 and keep their colour. Pixels inside the path's
// bounding area that the path does not reach get alpha 0. Pixels outside that area are untouched.
// The point (5, 5) lies inside the box from 2 to 6 but beyond the hypotenuse, since 5 + 5 > 8.
TEST_F(RasterizerTest, AlphaOnlyClearsTheUntouchedPartOfTheArea) {
    ImageBuffer b;
    b.Allocate(10, 10, false);
    b.FillRect(0, 0, 10, 10, 0xFF336699, 256, nullptr);
    path.MoveTo({2, 2});
    path.LineTo({6, 2});
    path.LineTo({2, 6});
    path.LineTo({2, 2});
    path.Close();
    Fill(b, 0xFFFFFF, 256, true);
    EXPECT_EQ(b.PixelAt(2, 2), 0xFF336699u);  // covered: alpha 255, colour kept
    EXPECT_EQ(b.PixelAt(5, 5), 0x00336699u);  // in the area, not reached
    EXPECT_EQ(b.PixelAt(8, 8), 0xFF336699u);  // outside the area
}

// The cubic's ends are (9, 1) and (9, 1.4), only 0.4 apart, while its control points swing far
// out. The fill must still match a straight segment pixel for pixel, so no subdivision happens.
TEST_F(RasterizerTest, CubicWithCloseEndsIsOneSegment) {
    ImageBuffer curved, straight;
    curved.Allocate(24, 24, false);
    straight.Allocate(24, 24, false);
    path.MoveTo({1, 1});
    path.LineTo({9, 1});
    path.CurveTo({22, -10}, {22, 22}, {9, 1.4});
    path.LineTo({1, 9});
    path.LineTo({1, 1});
    path.Close();
    Fill(curved);
    path.Clear();
    path.MoveTo({1, 1});
    path.LineTo({9, 1});
    path.LineTo({9, 1.4});
    path.LineTo({1, 9});
    path.LineTo({1, 1});
    path.Close();
    Fill(straight);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(curved.PixelAt(x, y), straight.PixelAt(x, y)) << x << "," << y;
}

TEST_F(RasterizerTest, CircleCoversItsArea) {
    ImageBuffer b;
    b.Allocate(32, 32, false);
    path.SetEllipse({16, 16}, 10, 10);
    Fill(b);
    double area = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) area += Alpha(b, x, y) / 255.0;
    // The ideal area is π × 10² ≈ 314.16, and the tolerance is 3% of it. Pixel (16, 4) lies 12
    // from the centre, outside the radius of 10.
    EXPECT_NEAR(area, 3.14159265 * 100, 0.03 * 3.14159265 * 100);
    EXPECT_EQ(Alpha(b, 16, 16), 255);
    EXPECT_EQ(Alpha(b, 16, 4), 0);
}

TEST_F(RasterizerTest, OutlineBandLiesInsideBuildersAndOutsideEllipses) {
    ImageBuffer b;
    b.Allocate(32, 32, false);
    path.SetRoundRectCorners({2, 2, 12, 12}, 0, false, false, false, false);
    // For a builder-made rectangle, the 1-pixel band lies inside the edge: columns 2 and rows 2
    // are full, while column 1 outside and the interior at (7, 7) stay empty.
    Fill(b, 0xFFFFFF, 256, false, nullptr, 1.0);
    EXPECT_EQ(Alpha(b, 2, 7), 255);
    EXPECT_EQ(Alpha(b, 7, 2), 255);
    EXPECT_EQ(Alpha(b, 7, 7), 0);
    EXPECT_EQ(Alpha(b, 1, 7), 0);

    ImageBuffer e;
    e.Allocate(32, 32, false);
    path.SetEllipse({16, 16}, 6, 6);
    // For the ellipse of radius 6, the band lies outside the edge. The interior at (16, 16) and
    // (20, 16) stays empty. Pixel 22, which starts exactly at the radius, is covered.
    Fill(e, 0xFFFFFF, 256, false, nullptr, 1.0);
    EXPECT_EQ(Alpha(e, 16, 16), 0);
    EXPECT_EQ(Alpha(e, 20, 16), 0);
    EXPECT_GT(Alpha(e, 22, 16), 200);
}

TEST_F(RasterizerTest, TablesAreReusedAcrossBufferSizes) {
    ImageBuffer big, small, wide;
    big.Allocate(64, 64, false);
    small.Allocate(4, 4, false);
    wide.Allocate(100, 3, false);
    // The buffers are drawn big, small, wide and then big again, so state sized for one buffer
    // must not leak into the next. The second rectangle lies beyond every buffer and must not
    // write anywhere.
    for (ImageBuffer* b : {&big, &small, &wide, &big}) {
        path.Clear();
        AddRect(path, 0, 0, 2, 2);
        AddRect(path, 200, 1, 300, 2);  // beyond every one of them
        Fill(*b);
        EXPECT_EQ(Alpha(*b, 1, 1), 255);
        EXPECT_EQ(Alpha(*b, 3, 1), 0);
    }
}

// Collects the flattened vertices of a cubic.
class VertexRecorder : public Bezier3 {
public:
    // Flatten reports vertices here without the start point. The first case below therefore
    // records just one vertex, the curve's end.
    void AddVertex(PathPoint p) override { vertices.push_back(p); }
    std::vector<PathPoint> vertices;
};

TEST(Bezier3Test, FlattensByHalvingUntilTheEndsAreClose) {
    VertexRecorder r;
    // The ends (0, 0) and (0.4, 0.3) are exactly 0.5 apart, which meets the 0.5 tolerance. No
    // halving happens, despite the far-out control points.
    r.SetControlPoints({0, 0}, {50, -40}, {-30, 60}, {0.4, 0.3});
    r.Flatten(0.5, 10);
    ASSERT_EQ(r.vertices.size(), 1u);
    EXPECT_EQ(r.vertices[0].x, 0.4);

    r.vertices.clear();
    r.SetControlPoints({0, 0}, {0, 100}, {100, 100}, {100, 0});
    r.Flatten(0.5, 10);
    ASSERT_GT(r.vertices.size(), 100u);
    ASSERT_LE(r.vertices.size(), 1024u);
    EXPECT_EQ(r.vertices.back().x, 100);
    EXPECT_EQ(r.vertices.back().y, 0);
    // At t = 1/2 the cubic's y is (0 + 3·100 + 3·100 + 0) / 8 = 75. With an even number of
    // vertices, index size/2 - 1 is the midpoint. The cap of 1024 is 2 to the 10th power, matching
    // a depth limit of 10.
    EXPECT_NEAR(r.vertices[r.vertices.size() / 2 - 1].y, 75, 0.01);  // the curve's top at t = 1/2

    r.vertices.clear();
    // With the depth limit at 3, the curve is halved three times, giving 2³ = 8 vertices.
    r.Flatten(0.5, 3);
    EXPECT_EQ(r.vertices.size(), 8u);
}

}  // namespace
