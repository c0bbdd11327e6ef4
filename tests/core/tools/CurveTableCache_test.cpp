/*
 * Tests the curve lookup tables built from 36 values, and the control-point helpers behind them.
 * The cache tests check that every table keeps its ends pinned at 0 and 1, that a build with
 * unchanged values leaves the tables alone, and that a partly allocated cache is built whole. The
 * control-point tests trace sliders, offsets and the master bend to exact numbers.
 */
#include "core/tools/CurveTableCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/tools/CurveControlPoints.h"

namespace {

// Index of the last table entry; tables[c][kLast] is the curve's value at input 1.
constexpr int kLast = CurveTableCache::kEntries - 1;

// Thirty-six values: a nine-value master group followed by three nine-value colour groups, the
// layout the second test builds.
std::vector<double> Zeros() { return std::vector<double>(36, 0.0); }

TEST(CurveTableCache, AllZeroValuesGiveTheIdentityWithEndSlopeOne) {
    CurveTableCache cache;
    const auto v = Zeros();
    cache.BuildCurveLut(v.data());
    ASSERT_TRUE(cache.Usable()) << "the first build of an empty cache builds, even for the cached zeros";
    for (int c = 0; c < 3; ++c) {
        // Samples every 997th entry of each table; 2e-7 allows for float rounding of i / kLast.
        for (int i = 0; i <= kLast; i += 997) ASSERT_NEAR(cache.tables[c][i], i / double(kLast), 2e-7) << c << " at " << i;
        EXPECT_EQ(cache.tables[c][0], 0.0f);
        EXPECT_EQ(cache.tables[c][kLast], 1.0f);
        EXPECT_FLOAT_EQ(cache.EndValues()[c], 1.0f);
        // With every value at zero the curve is a straight line, so its end slope is 1.
        EXPECT_FLOAT_EQ(cache.EndSlopes()[c], 1.0f);
    }
}

TEST(CurveTableCache, NoFiniteCurveMovesItsEnds) {
    const std::vector<std::vector<double>> groups = {
        {2, 0, 0, 0, 0, 0, 0, 0, 0},        {-3, 1, -1, 2, 0, 0, 0, 0, 0}, {0, 5, 5, 5, 0.5, 0.5, 0.5, 0.5, 0.5},
        {0, -4, -4, -4, -1, -1, -1, -1, -1}, {40, -40, 40, -40, 2, -2, 2, -2, 2},
    };
    // All 25 pairings of the five groups, with the colour group repeated for each of the three
    // channels.
    for (const auto& master : groups)
        for (const auto& colour : groups) {
            std::vector<double> v;
            v.insert(v.end(), master.begin(), master.end());
            for (int c = 0; c < 3; ++c) v.insert(v.end(), colour.begin(), colour.end());
            CurveTableCache cache;
            cache.BuildCurveLut(v.data());
            // Whatever the groups hold, even the ±40 group, each table keeps its ends at 0 and 1
            // and its end slope stays finite.
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(cache.tables[c][0], 0.0f);
                EXPECT_EQ(cache.tables[c][kLast], 1.0f);
                EXPECT_EQ(cache.EndValues()[c], 1.0f);
                EXPECT_TRUE(std::isfinite(cache.EndSlopes()[c]));
            }
        }
}

// A table entry poked after a build shows whether a later build wrote the tables.
TEST(CurveTableCache, RebuildsOnlyWhenAValueDiffersAndAlwaysForNaN) {
    CurveTableCache cache;
    auto v = Zeros();
    v[10] = 0.7;
    cache.BuildCurveLut(v.data());
    // Writes -5 at one entry and returns its address, so a later build shows itself by changing
    // that entry.
    auto poked = [&cache] {
        cache.tables[1][1000] = -5.0f;
        return &cache.tables[1][1000];
    };
    float* entry = poked();
    cache.BuildCurveLut(v.data());
    EXPECT_EQ(*entry, -5.0f) << "the same values write nothing";

    // The smallest positive double differs from 0, so the cached values are compared exactly, not
    // within a tolerance.
    v[30] = std::nextafter(0.0, 1.0);
    cache.BuildCurveLut(v.data());
    EXPECT_NE(*entry, -5.0f) << "any change, however small, rebuilds";

    // NaN compares unequal to itself, so these values rebuild on every call.
    v[30] = std::numeric_limits<double>::quiet_NaN();
    cache.BuildCurveLut(v.data());
    entry = poked();
    cache.BuildCurveLut(v.data());
    EXPECT_NE(*entry, -5.0f) << "a NaN never equals its cached copy";
}

TEST(CurveTableCache, AHalfMadeCacheIsBuiltWhole) {
    CurveTableCache cache;
    // entryCount claims the full size while only table 0 is given, and at four floats; the build
    // must still produce full tables in all three channels.
    cache.entryCount = CurveTableCache::kEntries;
    cache.tables[0].reset(new float[4]);
    const auto v = Zeros();
    cache.BuildCurveLut(v.data());
    ASSERT_TRUE(cache.Usable());
    EXPECT_EQ(cache.tables[0][kLast], 1.0f);
    EXPECT_EQ(cache.tables[2][kLast], 1.0f);
}

TEST(CurveControlPoints, SlidersAndOffsets) {
    struct Case {
        double contrast, shadows, midtones, highlights;
        double offsets[5];
        double q[5];
    };
    // First point with shadows at 1: its distance from 1 at the default 1/6, which is 5/6, shrinks
    // by a factor of 2^-0.2.
    const double sh = 1 - (1 - 1.0 / 6) * std::exp2(-0.2);
    // Each row holds the four sliders, five offsets (empty braces give zeros) and the five
    // expected points. With nothing set, the points sit evenly from 1/6 to 5/6; in the offset row,
    // 1/6 - 1 clamps to 0 and 0.5 + 2 clamps to 1.
    const Case cases[] = {
        {0, 0, 0, 0, {}, {1 / 6.0, 2 / 6.0, 0.5, 4 / 6.0, 5 / 6.0}},
        {1, 0, 0, 0, {}, {1 / 12.0, std::sqrt(0.5) / 3, 0.5, 1 - std::sqrt(0.5) / 3, 1 - 1 / 12.0}},
        {-1, 0, 0, 0, {}, {0.5 - std::exp2(-0.4) / 3, 0.5 - std::exp2(-0.8) / 6, 0.5, 0.5 + std::exp2(-0.8) / 6, 0.5 + std::exp2(-0.4) / 3}},
        // Shadows raise y1 and y2 by strength 0.2 and y3 by 0.08.
        {0, 1, 0, 0, {}, {sh, 1 - (2 / 3.0) * std::exp2(-0.2), 1 - 0.5 * std::exp2(-0.08), 4 / 6.0, 5 / 6.0}},
        // Offsets are clamped into 0..1.
        {0, 0, 0, 0, {-1, 0.1, 2, 0, -0.5}, {0, 2 / 6.0 + 0.1, 1, 4 / 6.0, 5 / 6.0 - 0.5}},
    };
    for (const Case& c : cases) {
        double q[6];
        // q has six entries: five computed points and a sixth that is always 1, checked below.
        CurveControlPoints(c.contrast, c.shadows, c.midtones, c.highlights, c.offsets, q);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(q[i], c.q[i], 1e-15) << "contrast " << c.contrast << " value " << i;
        EXPECT_EQ(q[5], 1.0);
    }
}

TEST(CurveControlPoints, TheMasterScalesColourCurvesButNeverAboveOne) {
    const double none[5] = {}, lift[5] = {0.5, 0.5, 0.5, 0.5, 0.5}, drop[5] = {-1, 0, 0, 0, 0};
    double master[6], colour[6], straight[6];
    // With the offsets clamped, the lifted master is 2/3 and 5/6, then 1 for the rest.
    CurveControlPoints(0, 0, 0, 0, lift, master);
    CurveControlPoints(0, 0, 0, 0, none, straight);
    std::copy(straight, straight + 6, colour);
    // Bending a straight colour curve by the master yields the master's points.
    BendByMaster(master, colour);
    for (int k = 0; k < 6; ++k) {
        EXPECT_LE(colour[k], 1.0);
        EXPECT_DOUBLE_EQ(colour[k], std::min(1.0, master[k])) << "a straight colour curve takes the master's values";
    }
    // The -1 offset clamps the master's first point to 0, which forces the colour curve's first
    // point to 0 despite its contrast of 2.
    CurveControlPoints(0, 0, 0, 0, drop, master);
    CurveControlPoints(2, 0, 0, 0, none, colour);
    BendByMaster(master, colour);
    EXPECT_EQ(colour[0], 0.0) << "a master value of 0 forces the colour value to 0";
    EXPECT_EQ(colour[5], 1.0);
}

}  // namespace
