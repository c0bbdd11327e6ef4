#include "CpuRender/HslRangeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/imaging/BasisTable.h"

namespace {

float Blue(const float* t, int row, int i) { return t[(row * 8192 + i) * 4 + 2]; }
float Green(const float* t, int row, int i) { return t[(row * 8192 + i) * 4 + 1]; }
float Wrapped(float d) { return d > 0.5f ? d - 1.0f : d < -0.5f ? d + 1.0f : d; }

TEST(HslRangeTable, NoChangeIsTheIdentityHueMap) {
    const double zero[8] = {};
    HslRangeTable::Update(zero, zero, zero);
    const float* t = HslRangeTable::Data();
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 8192; i += 37) {
        EXPECT_FLOAT_EQ(Blue(t, 0, i), i / 8192.0f);
        EXPECT_EQ(Blue(t, 1, i), 0.0f);
        EXPECT_EQ(Blue(t, 2, i), 0.0f);
    }
    EXPECT_FALSE(HslRangeTable::MakeMonotonic(2, 0)) << "nothing runs backwards";
    // Red wraps round 0 (its widened top is at 0.985); green (band 3) is flat round 0.3.
    EXPECT_GT(Green(t, 0, 0), 0.9f);
    EXPECT_NEAR(Green(t, 0, 8069), 1.0f, 1e-5f);
    EXPECT_EQ(Green(t, 3, 2458), 1.0f);
    EXPECT_EQ(Green(t, 3, 0), 0.0f);
    // The fixed lookups: acos in alpha, the cosine ratio in red.
    EXPECT_NEAR(t[3], 0.5f, 1e-6f);
    EXPECT_NEAR(t[(65535 / 2) * 4 + 3], 0.25f, 1e-4f);
    EXPECT_NEAR(t[0], 2.0f, 1e-5f) << "cos 0 / cos(pi/3)";
}

TEST(HslRangeTable, FoldsAreFlattenedAndAMissingArrayChangesNothing) {
    // Red pushed forwards and orange pulled back: the map would run backwards between them.
    const double shifts[8] = {0.12, -0.12, 0, 0, 0, 0, 0, 0}, sat[8] = {0, 0, 0, 0.5, 0, 0, 0, 0}, lum[8] = {};
    HslRangeTable::Update(shifts, sat, lum);
    const float* t = HslRangeTable::Data();
    for (int i = 0; i < 8192; ++i) EXPECT_GE(Wrapped(Blue(t, 0, (i + 1) % 8192) - Blue(t, 0, i)), -2e-6f) << "at " << i;
    EXPECT_NEAR(Blue(t, 1, 2458), 0.5f, 1e-6f);
    const float before = Blue(t, 1, 2458);
    HslRangeTable::Update(shifts, nullptr, lum);
    EXPECT_EQ(Blue(t, 1, 2458), before);
}

}  // namespace

namespace {

// Each widened band's outer edges reach its neighbours' inner edges; red keeps its place past 1 and
// orange starts just below 0.
TEST(HslRangeTable, WidenedRedAndOrangeBands) {
    const double* e = HslRangeTable::WidenedEdges();
    const double red[4] = {0.865, 0.985, 0.985, 1.0752}, orange[4] = {-0.015, 0.0752, 0.0936, 0.164};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(e[i], red[i], 1e-4) << "red edge " << i;
        EXPECT_NEAR(e[4 + i], orange[i], 1e-4) << "orange edge " << i;
    }
    EXPECT_GT(e[2], e[1]) << "edges stay in order";
    for (int band = 0; band < 8; ++band)
        for (int i = 0; i < 3; ++i) EXPECT_LT(e[band * 4 + i], e[band * 4 + i + 1]) << "band " << band;
}

}  // namespace

namespace {

// Building the table also fills the process's B-spline basis table when it is empty.
TEST(HslRangeTable, BuildFillsTheBasisTable) {
    HslRangeTable::Release();
    EXPECT_EQ(HslRangeTable::Data(), nullptr);
    ASSERT_NE(HslRangeTable::Build(), nullptr);
    EXPECT_EQ(BasisTable::Global().Size(), 4096);
    EXPECT_EQ(HslRangeTable::Build(), HslRangeTable::Data()) << "built once";
}

// At +-1 the centre of a band's widened top moves to its widened outer edge; beyond acts as +-1.
TEST(HslRangeTable, HueShiftReachesTheOuterEdges) {
    const double* e = HslRangeTable::WidenedEdges();
    for (int band = 0; band < 8; ++band) {
        const double* b = e + band * 4;
        const double centre = (b[1] + b[2]) / 2;
        EXPECT_DOUBLE_EQ(HslRangeTable::HueShift(band, 1.0), b[3] - centre) << band;
        EXPECT_DOUBLE_EQ(HslRangeTable::HueShift(band, -1.0), b[0] - centre) << band;
        EXPECT_DOUBLE_EQ(HslRangeTable::HueShift(band, 2.5), HslRangeTable::HueShift(band, 1.0)) << band;
        EXPECT_DOUBLE_EQ(HslRangeTable::HueShift(band, -4.0), HslRangeTable::HueShift(band, -1.0)) << band;
        EXPECT_DOUBLE_EQ(HslRangeTable::HueShift(band, 0.5), 0.5 * (b[3] - centre)) << band;
        EXPECT_EQ(HslRangeTable::HueShift(band, 0.0), 0.0) << band;
    }
}

}  // namespace

namespace {

// A render's own spread is the table's spread, and making it leaves the table as it was.
TEST(HslRangeTable, ASpreadOfItsOwnIsTheTablesAndLeavesItAlone) {
    const double shifts[8] = {0.12, -0.12, 0, 0.05, 0, 0, 0, 0}, sat[8] = {0, 0, 0, 0.5, 0, 0, 0, 0},
                 lum[8] = {0, 0, 0, 0, 0, 0.3, 0, 0}, zero[8] = {};
    HslRangeTable::Update(shifts, sat, lum);
    const float* t = HslRangeTable::Data();
    std::vector<float> spread(3 * HslRangeTable::kSteps);
    ASSERT_TRUE(HslRangeTable::Spread(shifts, sat, lum, spread.data()));
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 8192; ++i) ASSERT_EQ(spread[static_cast<size_t>(row * 8192 + i)], Blue(t, row, i)) << row << ", " << i;
    ASSERT_TRUE(HslRangeTable::Spread(zero, zero, zero, spread.data()));
    EXPECT_EQ(spread[2458], 2458 / 8192.0f);
    EXPECT_NEAR(Blue(t, 1, 2458), 0.5f, 1e-6f) << "the table keeps the last Update's spread";
    EXPECT_FALSE(HslRangeTable::Spread(shifts, nullptr, lum, spread.data()));
}

}  // namespace
