/*
 * Checks how DoubleParameter turns its declared range, decimals, step count and increments into
 * steps, slider positions, texts and stored values, and how the percent kinds built on it format
 * their texts. Most parameters are built without an owner and read back through GetValue. A
 * RecordingOwner is used only where the notifications an edit sends must be counted. Table-driven
 * cases print their input when an expectation fails.
 */
#include "app/model/DoubleParameter.h"

#include <gtest/gtest.h>

#include <limits>

#include "RecordingOwner.h"
#include "app/model/PercentParameter.h"
#include "app/model/SignedPercentParameter.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Reads the value through the out-parameter getter so that expectations can compare a plain
// double.
double ValueOf(const DoubleParameter& p) {
    double v = 0;
    p.GetValue(v);
    return v;
}

// With zero increments declared, the small increment is the range divided by one less than the
// step count, and the large one is five times that: 0..100 with 201 steps gives 100/200 = 0.5 and
// 2.5. Non-zero declared increments are kept as they are, and a single step with zero increments
// leaves both at 0.
TEST(DoubleParameter, StepCountsAndIncrementsFollowTheDeclaration) {
    const struct {
        double min, max;
        int decimals, steps;
        double small, large;
        int wantSteps;
        double wantSmall, wantLarge;
    } cases[] = {
        {0, 1, 2, 0, 0, 0, 321, 1.0 / 320, 5.0 / 320},
        {0, 100, 1, 0, 0, 0, 201, 0.5, 2.5},
        {0, 1000, 0, 0, 0, 0, 1001, 1, 5},
        {0, 100, 1, 1001, 0, 0, 1001, 0.1, 0.5},
        {-16, 16, 2, 0, 0.1, 0.5, 321, 0.1, 0.5},
        {0, 1, 2, 1, 0.1, 0.5, 1, 0.1, 0.5},
        {0, 1, 2, 1, 0, 0, 1, 0, 0},
        {0, 999.9, 3, 0, 0.01, 0.05, 99991, 0.01, 0.05},
    };
    for (const auto& c : cases) {
        DoubleParameter p(nullptr, "p", "", c.min, c.max, c.min, c.decimals, c.steps, c.small, c.large);
        double small = 0, large = 0;
        p.GetSmallIncrement(small);
        p.GetLargeIncrement(large);
        EXPECT_EQ(p.StepCount(), c.wantSteps) << c.min << ".." << c.max << " d" << c.decimals;
        EXPECT_DOUBLE_EQ(small, c.wantSmall) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(large, c.wantLarge) << c.min << ".." << c.max;
    }
}

// Computing the step count of a range that does not run upward used to double zero (or a negative
// number) forever.
TEST(DoubleParameter, ADegenerateRangeWithComputedStepsGetsOneStep) {
    const struct {
        double min, max;
    } cases[] = {{5, 5}, {10, 0}, {0, kNaN}, {kNaN, 1}, {-kInf, kInf}};
    for (const auto& c : cases) {
        // The declared small increment 0.25 survives even though there is no usable range to
        // divide.
        DoubleParameter p(nullptr, "p", "", c.min, c.max, 0, 2, 0, 0.25, 0.5);
        EXPECT_EQ(p.StepCount(), 1) << c.min << ".." << c.max;
        double small = 0;
        p.GetSmallIncrement(small);
        EXPECT_EQ(small, 0.25);
        EXPECT_EQ(p.Step(), 0);
        // Moving and formatting only have to complete here; no value or text is checked.
        p.SetPosition(0.7);
        std::string text;
        p.Text(text);  // defined, whatever it shows
    }
}

// Signed ranges put '+' before positive values and keep '-' on values that round to zero. Unsigned
// ranges show negative values as 0. The signed percent kind writes anything that rounds to zero as
// a bare 0.
TEST(DoubleParameter, TextsShowASignOnlyForSignedRanges) {
    DoubleParameter signedRange(nullptr, "s", "", -100, 100, 0, 1, 0, 0, 0);
    DoubleParameter positive(nullptr, "p", "", 0, 100, 0, 2, 0, 0, 0);
    PercentParameter percent(nullptr, "Strength", "%", 0, 100, 100, 1, 1001, 0, 0);
    SignedPercentParameter signedPercent(nullptr, "sp", "%", -100, 100, 0, 1, 1001, 0.2, 1.0);
    const struct {
        const DoubleParameter* p;
        double value;
        const char* text;
    } cases[] = {
        {&signedRange, 0.0, "0.0"},    {&signedRange, 0.000001, "0.0"}, {&signedRange, -0.00002, "-0.0"},
        {&signedRange, 12.34, "+12.3"}, {&signedRange, -7, "-7.0"},      {&positive, 3.14159, "3.14"},
        {&positive, -2, "0.00"},        {&percent, 42.25, "42.2"},        {&percent, 42.26, "42.3"},
        {&percent, -1, "0.0"},          {&signedPercent, 0.000001, "0"},  {&signedPercent, -0.000009, "0"},
        {&signedPercent, 0.5, "+0.5"},  {&signedPercent, -25, "-25.0"},
    };
    for (const auto& c : cases) {
        std::string text;
        c.p->FormatValue(c.value, text);
        EXPECT_EQ(text, c.text) << c.p->Name() << " " << c.value;
    }
    // 1e300 with five decimals needs far more than 99 characters, so the length alone shows that
    // the text was cut.
    DoubleParameter wide(nullptr, "w", "", -1e300, 1e300, 0, 5, 10, 0, 0);
    std::string text;
    wide.FormatValue(1e300, text);
    EXPECT_EQ(text.size(), 99u) << "texts are cut to 99 characters";
}

// Texts are read as strtod reads them: leading blanks are skipped, trailing characters are
// ignored, and unreadable text counts as 0. The result is then clamped, which turns that 0 into
// q's minimum 1 and turns 1e2 into p's maximum 50.
TEST(DoubleParameter, TypedTextsReadLikeStrtodAndStoreClamped) {
    DoubleParameter p(nullptr, "p", "", 0, 50, 10, 2, 0, 0, 0), q(nullptr, "q", "", 1, 50, 10, 2, 0, 0, 0);
    const struct {
        DoubleParameter* p;
        const char* text;
        double value;
    } cases[] = {{&p, "1e2", 50}, {&p, "abc", 0}, {&q, "abc", 1}, {&p, " 2.5x", 2.5}, {&p, "-3", 0}, {&p, "12.125", 12.125}};
    for (const auto& c : cases) {
        c.p->SetFromText(c.text);
        EXPECT_EQ(ValueOf(*c.p), c.value) << c.text;
    }
    // On 0..50 the value 25 lies halfway, and 80 is clamped to the top before it is mapped.
    EXPECT_DOUBLE_EQ(p.PositionOfText("25"), 0.5);
    EXPECT_EQ(p.PositionOfText("80"), 1.0);
}

// On -2..6 with 11 steps, position p gives -2 + 8p, so 0.33 gives 0.64. Positions outside 0..1 are
// clamped to the ends.
TEST(DoubleParameter, PositionsMapLinearlyWithoutSnapping) {
    DoubleParameter p(nullptr, "p", "", -2, 6, 0, 2, 11, 0, 0);
    const struct {
        double position, value;
    } cases[] = {{0, -2}, {0.5, 2}, {0.33, 0.64}, {1.5, 6}, {-0.2, -2}};
    for (const auto& c : cases) {
        double v = 0;
        p.PositionToValue(c.position, v);
        EXPECT_DOUBLE_EQ(v, c.value) << c.position;
    }
    p.SetPosition(0.33);
    EXPECT_DOUBLE_EQ(ValueOf(p), 0.64) << "between steps";
    // 0.33 of ten step intervals is 3.3, which reads as step 3, while the stored value stays 0.64.
    EXPECT_EQ(p.Step(), 3);
    p.SetStep(7);
    // Step 7 is position 0.7, so the value is -2 + 0.7 * 8 = 3.6.
    EXPECT_DOUBLE_EQ(ValueOf(p), 3.6);
    EXPECT_EQ(p.ValueToPosition(-10), 0.0);
    EXPECT_EQ(p.ValueToPosition(10), 1.0);
    EXPECT_EQ(p.DefaultStep(), 3) << "0 sits at 0.25: 2.5 steps go up";
}

// Each call adds count times the chosen increment and clamps the result: 1 + 2 * 0.25 = 1.5, then
// 1.5 - 0.5 * 1 = 1.0, and 100 large steps stop at 10. The three calls leave six log entries, two
// per call.
TEST(DoubleParameter, StepByAddsTheIncrementTimesTheCount) {
    RecordingOwner owner;
    auto* p = owner.Own(new DoubleParameter(nullptr, "p", "", 0, 10, 1, 2, 0, 0.25, 1));
    p->StepBy(2, false);
    EXPECT_EQ(ValueOf(*p), 1.5);
    p->StepBy(-0.5, true);
    EXPECT_EQ(ValueOf(*p), 1.0);
    p->StepBy(100, true);
    EXPECT_EQ(ValueOf(*p), 10.0);
    EXPECT_EQ(owner.log.size(), 6u);
}

}  // namespace
