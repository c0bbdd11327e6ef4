#include "ui/toolkit/PolygonFiller.h"

#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int Alpha(const ImageBuffer& b, int x, int y) { return int(b.PixelAt(x, y) >> 24); }

bool Untouched(const ImageBuffer& b, uint32_t value) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelAt(x, y) != value) return false;
    return true;
}

TEST(PolygonFillerTest, TruncatesWhereAPathRounds) {
    // A vertex at x = 0.1 lies on sub-sample column 0 here and on column 1 in a path.
    const PathPoint quad[4] = {{0.1, 0}, {3, 0}, {3, 1}, {0.1, 1}};
    ImageBuffer filled, rasterized;
    filled.Allocate(5, 1, false);
    rasterized.Allocate(5, 1, false);
    PolygonFiller filler;
    filler.Fill(quad, 4, 0xFFFFFF, filled, 256, false, nullptr);
    VectorPath path;
    path.MoveTo(quad[0]);
    for (int i = 1; i < 4; ++i) path.LineTo(quad[i]);
    path.LineTo(quad[0]);
    path.Close();
    Rasterizer raster;
    raster.FillPath(path, rasterized, 0xFFFFFF, 256, false, nullptr, 0);
    EXPECT_EQ(Alpha(filled, 0, 0), 255);
    EXPECT_EQ(Alpha(rasterized, 0, 0), 224);
    // Both spans take their end column, but the filler writes only the polygon's own pixel range.
    EXPECT_EQ(Alpha(filled, 3, 0), 0);
    EXPECT_EQ(Alpha(rasterized, 3, 0), 32);
}

TEST(PolygonFillerTest, InputsThatDrawNothing) {
    ImageBuffer b;
    b.Allocate(8, 8, false);
    PolygonFiller filler;
    const PathPoint tri[3] = {{1, 1}, {7, 1}, {1, 7}};
    const PathPoint far[3] = {{20, 20}, {30, 20}, {20, 30}};
    const PathPoint left[3] = {{-20, 1}, {-10, 1}, {-20, 7}};
    const Rect empty{4, 4, 4, 8};
    filler.Fill(tri, 2, 0xFFFFFF, b, 256, false, nullptr);
    filler.Fill(tri, 3, 0xFFFFFF, b, 256, false, &empty);
    filler.Fill(far, 3, 0xFFFFFF, b, 256, false, nullptr);
    filler.Fill(left, 3, 0xFFFFFF, b, 256, false, nullptr);
    filler.DrawThickLine(3, 3, 3, 3, 4, 0xFFFFFF, b, 256, false, nullptr);
    EXPECT_TRUE(Untouched(b, 0));
}

TEST(PolygonFillerTest, ThickLineIsABandWithSquareEnds) {
    ImageBuffer b;
    b.Allocate(12, 8, false);
    PolygonFiller filler;
    filler.DrawThickLine(2, 4, 10, 4, 2, 0x00FF00, b, 256, false, nullptr);
    EXPECT_EQ(b.PixelAt(2, 3), 0xFF00FF00u);
    EXPECT_EQ(b.PixelAt(9, 4), 0xFF00FF00u);
    EXPECT_EQ(Alpha(b, 1, 4), 0);
    EXPECT_EQ(Alpha(b, 5, 2), 0);
    EXPECT_EQ(Alpha(b, 5, 5), 0);

    // A diagonal band of width w covers about length × w pixels.
    ImageBuffer d;
    d.Allocate(32, 32, false);
    filler.DrawThickLine(4, 4, 28, 20, 3, 0xFFFFFF, d, 256, false, nullptr);
    double area = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) area += Alpha(d, x, y) / 255.0;
    EXPECT_NEAR(area, std::hypot(24.0, 16.0) * 3, 4.0);
}

TEST(PolygonFillerTest, AlphaOnlyWritesTheWholePixelRange) {
    ImageBuffer b;
    b.Allocate(10, 10, false);
    b.FillRect(0, 0, 10, 10, 0xFF445566, 256, nullptr);
    const PathPoint tri[3] = {{2, 2}, {8, 2}, {2, 8}};
    PolygonFiller filler;
    filler.FillTriangle(tri, 0xFFFFFF, b, 256, true, nullptr);
    EXPECT_EQ(b.PixelAt(3, 3), 0xFF445566u);
    EXPECT_EQ(b.PixelAt(7, 7), 0x00445566u);  // in the range, not reached
    EXPECT_EQ(b.PixelAt(9, 9), 0xFF445566u);  // outside the range
}

TEST(PolygonFillerTest, ClipsToTheClipAndTheBuffer) {
    ImageBuffer b;
    b.Allocate(10, 10, false);
    const PathPoint huge[4] = {{-50, -50}, {60, -50}, {60, 60}, {-50, 60}};
    const Rect clip{3, 2, 6, 9};
    PolygonFiller filler;
    filler.Fill(huge, 4, 0x0000FF, b, 256, false, &clip);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(b.PixelAt(x, y), clip.Contains({x, y}) ? 0xFF0000FFu : 0u) << x << "," << y;
    filler.Fill(huge, 4, 0xFFFFFF, b, 128, false, nullptr);
    EXPECT_EQ(b.PixelAt(0, 0), 0x7FFFFFFFu);
    EXPECT_EQ(b.PixelAt(9, 9), 0x7FFFFFFFu);
}

TEST(PolygonFillerTest, ConcavePolygonFillsBetweenTheFirstTwoCrossings) {
    // A U shape. In the arms' rows the inner edges are entered first, so the gap between the arms
    // is filled and the arms are not; below the arms the shape is convex.
    const PathPoint u[8] = {{1, 1}, {3, 1}, {3, 5}, {7, 5}, {7, 1}, {9, 1}, {9, 8}, {1, 8}};
    ImageBuffer b;
    b.Allocate(10, 10, false);
    PolygonFiller filler;
    filler.Fill(u, 8, 0xFFFFFF, b, 256, false, nullptr);
    EXPECT_EQ(Alpha(b, 2, 3), 0);
    EXPECT_EQ(Alpha(b, 5, 3), 255);
    EXPECT_EQ(Alpha(b, 8, 3), 0);
    EXPECT_EQ(Alpha(b, 2, 6), 255);
    EXPECT_EQ(Alpha(b, 8, 6), 255);
}

}  // namespace
