/*
 * Checks the slider curve used for colour values and the LinearColorParameter built on it.
 * SliderToLinearValue and LinearValueToSlider are tested as inverses at fixed points and for
 * clamping. A mapped parameter is then checked to place its positions on that curve, an unmapped
 * one to use positions as values, and formatting to drop decimals as values grow.
 */
#include "app/model/LinearColorParameter.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/model/ColorSliderCurve.h"

namespace {

// Each point is checked both ways to within 1e-12, so any change to the curve must keep the two
// functions inverse, with 0 at the bottom and 999.9 at the top.
TEST(ColorSliderCurve, PositionsAndValuesMapBothWays) {
    const struct {
        double position, value;
    } points[] = {{0, 0},          {1.0 / 11, 1.0 / 64}, {3.0 / 11, 1.0 / 16}, {6.0 / 11, 0.5}, {7.0 / 11, 1},
                  {8.0 / 11, 2},   {10.0 / 11, 10},      {1, 999.9},           {0.5, 0.375},    {7.5 / 11, 1.5}};
    for (const auto& c : points) {
        EXPECT_NEAR(SliderToLinearValue(c.position), c.value, 1e-12) << c.position;
        EXPECT_NEAR(LinearValueToSlider(c.value), c.position, 1e-12) << c.value;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double in, out;
    } clamped[] = {{-1, 0}, {2, 999.9}, {nan, 0}};
    // Inputs below 0 and NaN go to the bottom end, and inputs above 1 go to the top value 999.9.
    for (const auto& c : clamped) EXPECT_EQ(SliderToLinearValue(c.in), c.out) << c.in;
    const struct {
        double in, out;
    } clampedBack[] = {{-1, 0}, {1500, 1}, {999.9, 1}, {nan, 0}};
    for (const auto& c : clampedBack) EXPECT_EQ(LinearValueToSlider(c.in), c.out) << c.in;
}

TEST(LinearColorParameter, MappedComponentsFollowTheCurve) {
    // Declared like a 0..999.9 DoubleParameter with three decimals, so it has the same 99991
    // steps, and its default 1 sits at 7/11.
    LinearColorParameter red(nullptr, "RedParam", "", 0, 999.9, 1.0, 3, 0, 0.01, 0.05, 0, true);
    EXPECT_EQ(red.StepCount(), 99991);
    EXPECT_NEAR(red.Position(), 7.0 / 11, 1e-12);
    red.SetPosition(0.5);
    double v = 0;
    red.GetValue(v);
    EXPECT_DOUBLE_EQ(v, 0.375);
    red.SetPosition(1);
    red.GetValue(v);
    EXPECT_DOUBLE_EQ(v, 999.9);
    EXPECT_NEAR(red.ValueToPosition(2), 8.0 / 11, 1e-12);
    EXPECT_NEAR(red.ValueToPosition(0.5), 6.0 / 11, 1e-12);
    EXPECT_EQ(red.ValueToPosition(1500), 1.0);
}

TEST(LinearColorParameter, UnmappedPositionsAreTheValuesClampedOnlyWhenStored) {
    LinearColorParameter green(nullptr, "g", "", 0, 1, 1.0, 3, 0, 0, 0, 1, false);
    green.SetPosition(0.25);
    double v = 0;
    green.GetValue(v);
    EXPECT_EQ(v, 0.25);
    green.StoreValue(0.6);
    EXPECT_EQ(green.Position(), 0.6);
    // Unmapped, PositionToValue passes even 1.7 through unchanged; only storing it, as SetPosition
    // does, clamps it to 0..1.
    green.PositionToValue(1.7, v);
    EXPECT_EQ(v, 1.7);
    green.SetPosition(1.7);
    green.GetValue(v);
    EXPECT_EQ(v, 1.0);
}

// Values below 10 get three decimals, from 10 two and from 100 one. The choice is made before
// rounding, so 9.9999 shows as 10.000 and 99.999 as 100.00. Negative values show as 0.000.
TEST(LinearColorParameter, TextsLoseDecimalsAsTheValueGrows) {
    LinearColorParameter blue(nullptr, "b", "", 0, 999.9, 1.0, 3, 0, 0.01, 0.05, 2, true);
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.18, "0.180"}, {9.9999, "10.000"}, {10.5, "10.50"}, {99.999, "100.00"}, {123.45, "123.5"}, {-0.3, "0.000"}};
    for (const auto& c : cases) {
        std::string text;
        blue.FormatValue(c.value, text);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

}  // namespace
