/*
 * Checks LogParameter, which spreads slider positions over the octaves between its minimum and
 * maximum, so equal steps in position multiply the value by equal factors. Positions map both ways
 * with clamping, and computed step counts and increments come from the range. StepBy moves whole
 * step indices. A range that is not positive and rising falls back to a single step at its
 * minimum.
 */
#include "app/model/LogParameter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RecordingOwner.h"

namespace {

// 12.5 to 3200 is a factor of 256, which is eight octaves, spread over 1000 steps.
LogParameter* Zoom(ParameterOwner* owner = nullptr) {
    return new LogParameter(owner, "Zoom", "%", 12.5, 3200, 100, 1, 1000, 0, 0);
}

double ValueOf(const LogParameter& p) {
    double v = 0;
    p.GetValue(v);
    return v;
}

TEST(LogParameter, ZoomPositionsDoubleTheValuePerOctave) {
    std::unique_ptr<LogParameter> zoom(Zoom());
    EXPECT_EQ(zoom->Octaves(), 8.0);
    // Position p gives 12.5 * 2^(8p), so 0.5 gives 12.5 * 16 = 200 and 0.375 gives 12.5 * 8 = 100.
    // Positions and values outside the range are clamped.
    const struct {
        double position, value;
    } toValue[] = {{0, 12.5}, {0.5, 200}, {0.75, 800}, {1, 3200}, {1.3, 3200}, {-1, 12.5}, {0.375, 100}};
    for (const auto& c : toValue) {
        double v = 0;
        zoom->PositionToValue(c.position, v);
        EXPECT_DOUBLE_EQ(v, c.value) << c.position;
    }
    const struct {
        double value, position;
    } toPosition[] = {{100, 0.375}, {5, 0}, {12.5, 0}, {3200, 1}, {9999, 1}, {200, 0.5}};
    for (const auto& c : toPosition) EXPECT_DOUBLE_EQ(zoom->ValueToPosition(c.value), c.position) << c.value;

    std::string text;
    zoom->Text(text);
    EXPECT_EQ(text, "100.0");
    // The increments are linear in the value: 3200 - 12.5 spread over 999 step intervals for the
    // small one, and ten times that for the large one.
    double small = 0, large = 0;
    zoom->GetSmallIncrement(small);
    zoom->GetLargeIncrement(large);
    EXPECT_DOUBLE_EQ(small, (3200 - 12.5) / 999);
    EXPECT_DOUBLE_EQ(large, 10 * small);
}

TEST(LogParameter, ComputedStepCountsComeFromTheOctaves) {
    // 1 to 500 spans log2 500 ≈ 8.97 octaves. The computed 360 steps replace the declared
    // increments with the range over 359 intervals.
    LogParameter p(nullptr, "p", "", 1, 500, 200, 2, 0, 0.5, 0.5);
    EXPECT_NEAR(p.Octaves(), 8.97, 0.01);
    EXPECT_EQ(p.StepCount(), 360);
    double small = 0;
    p.GetSmallIncrement(small);
    EXPECT_DOUBLE_EQ(small, 499.0 / 359) << "given increments give way to the computed ones";
}

TEST(LogParameter, StepByMovesTheStepIndexAndStopsAtTheEnds) {
    RecordingOwner owner;
    LogParameter* zoom = owner.Own(Zoom());
    zoom->SetStep(10);
    // StepBy moves the step index by the count, one step per unit or ten for a large step, and
    // clamps it to 0..999. From 20, half a step stays at 20 and -1.5 steps reach 18. Five hundred
    // large steps end at step 999, whose value is 3200.
    const struct {
        double count;
        bool large;
        int step;
    } cases[] = {{1, true, 20}, {0.5, false, 20}, {-1.5, false, 18}, {-5, true, 0}, {500, true, 999}};
    for (const auto& c : cases) {
        owner.log.clear();
        zoom->StepBy(c.count, c.large);
        EXPECT_EQ(zoom->Step(), c.step) << c.count;
        EXPECT_EQ(owner.log.size(), 2u) << "one notification per step, also when it stays";
    }
    EXPECT_DOUBLE_EQ(ValueOf(*zoom), 3200);
}

// A logarithmic range needs 0 < minimum < maximum; otherwise the octaves divided by zero and the
// step computation never ended. Such a declaration gives a parameter with one step at its minimum.
TEST(LogParameter, ADegenerateRangeGivesOneStepAtTheMinimum) {
    const struct {
        double min, max;
        int steps;
    } cases[] = {{0, 100, 0}, {-4, 4, 0}, {5, 5, 0}, {5, 5, 1000}, {10, 1, 0}, {1, INFINITY, 0}};
    // Each case gives one step and no octaves and keeps the declared small increment. Every
    // position lands on the smaller end, which is 1 for 10..1, and stepping does not move the
    // parameter.
    for (const auto& c : cases) {
        LogParameter p(nullptr, "p", "", c.min, c.max, c.min, 2, c.steps, 0.1, 0.2);
        EXPECT_EQ(p.StepCount(), 1) << c.min << ".." << c.max;
        EXPECT_EQ(p.Octaves(), 0.0);
        double small = 0;
        p.GetSmallIncrement(small);
        EXPECT_EQ(small, 0.1);
        for (double position : {0.0, 0.5, 1.0}) {
            double v = 1234;
            p.PositionToValue(position, v);
            EXPECT_EQ(v, std::min(c.min, c.max)) << c.min << ".." << c.max;
        }
        EXPECT_EQ(p.ValueToPosition(c.max), 0.0);
        EXPECT_EQ(p.Step(), 0);
        p.StepBy(3, true);
        EXPECT_EQ(p.Step(), 0);
    }
}

}  // namespace
