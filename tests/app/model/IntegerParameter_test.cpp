/*
 * Covers the integer-valued parameter kinds. For IntegerParameter it checks step counts,
 * increments, rounding of slider positions, strtol-style reading of texts and truncated steps; it
 * also checks ListParameter's item names and BoolParameter's on/off rules. A RecordingOwner counts
 * the two notifications that each owned edit sends.
 */
#include "app/model/IntegerParameter.h"

#include <gtest/gtest.h>

#include "RecordingOwner.h"
#include "app/model/BoolParameter.h"
#include "app/model/ListParameter.h"

namespace {

// Takes an IntegerParameter reference, so ListParameter values are read through it as well.
int32_t ValueOf(const IntegerParameter& p) {
    int32_t v = 0;
    p.GetValue(v);
    return v;
}

// With zero steps declared there is one step per integer, so 1..10 gives 10. With steps declared,
// the small increment is the range over one less than the count, 100/10 = 10 for 0..100 with 11
// steps, and the large increment is ten times the small one. A single step sets both increments to
// 1.
TEST(IntegerParameter, StepCountsAndIncrementsFollowTheDeclaration) {
    const struct {
        int32_t min, max, steps;
        int32_t wantSteps, wantSmall, wantLarge;
    } cases[] = {
        {1, 10, 0, 10, 1, 10},
        {0, 100, 11, 11, 10, 100},
        {0, 10, 11, 11, 1, 10},
        {0, 2, 3, 3, 1, 10},
        {5, 5, 0, 1, 1, 1},
        {0, 7, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        IntegerParameter p(nullptr, "p", "", c.min, c.max, c.min, c.steps);
        int32_t small = 0, large = 0;
        p.GetSmallIncrement(small);
        p.GetLargeIncrement(large);
        EXPECT_EQ(p.StepCount(), c.wantSteps) << c.min << ".." << c.max;
        EXPECT_EQ(small, c.wantSmall) << c.min << ".." << c.max;
        EXPECT_EQ(large, c.wantLarge) << c.min << ".." << c.max;
    }
}

TEST(IntegerParameter, PositionsRoundHalvesAwayFromZeroAndValuesClampWhenStored) {
    IntegerParameter up(nullptr, "up", "", 0, 5, 0, 0), down(nullptr, "down", "", -5, 0, 0, 0);
    const struct {
        IntegerParameter* p;
        double position;
        int32_t value;
    } cases[] = {{&up, 0.5, 3}, {&down, 0.5, -3}, {&up, -1, 0}, {&up, 2, 5}, {&up, 0.29, 1}, {&down, 0.0, -5}};
    for (const auto& c : cases) {
        // Starting each case from 99 shows that every call writes the out value.
        int32_t v = 99;
        c.p->PositionToValue(c.position, v);
        EXPECT_EQ(v, c.value) << c.p->Name() << " " << c.position;
    }
    // 2 on 0..5 lies at 2/5, and values outside the range map to the nearer end.
    EXPECT_DOUBLE_EQ(up.ValueToPosition(2), 0.4);
    EXPECT_EQ(up.ValueToPosition(9), 1.0);
    EXPECT_EQ(down.ValueToPosition(-9), 0.0);

    IntegerParameter ten(nullptr, "ten", "", 0, 10, 0, 0);
    // StoreValue clamps the value to the range.
    ten.StoreValue(12);
    EXPECT_EQ(ValueOf(ten), 10);
    ten.StoreValue(-3);
    EXPECT_EQ(ValueOf(ten), 0);
}

// Texts are read as strtol with base 0 reads them: 0x10 is hexadecimal, 010 is octal, leading
// blanks are skipped, trailing characters are ignored and unreadable text gives 0. Clamping then
// lifts that 0 to positive's minimum 5 and holds the eleven-digit numbers at the ends of the
// range.
TEST(IntegerParameter, TextsReadLikeStrtolInBaseZeroAndStoreClamped) {
    IntegerParameter hundred(nullptr, "h", "", 0, 100, 50, 0), signedRange(nullptr, "s", "", -100, 100, 50, 0),
        positive(nullptr, "p", "", 5, 100, 50, 0);
    const struct {
        IntegerParameter* p;
        const char* text;
        int32_t value;
    } cases[] = {
        {&hundred, "0x10", 16}, {&hundred, "010", 8},     {&hundred, "abc", 0},       {&hundred, "500", 100},
        {&hundred, "  42z", 42}, {&signedRange, "-7", -7}, {&signedRange, "99999999999", 100},
        {&signedRange, "-99999999999", -100},            {&positive, "abc", 5},
    };
    for (const auto& c : cases) {
        c.p->SetFromText(c.text);
        EXPECT_EQ(ValueOf(*c.p), c.value) << c.text;
    }
    std::string text;
    // The last stored case left signedRange at -100, which is written with its sign.
    signedRange.Text(text);
    EXPECT_EQ(text, "-100");
    EXPECT_DOUBLE_EQ(hundred.PositionOfText("25"), 0.25);
}

TEST(IntegerParameter, StepByTruncatesTheIncrementTowardZero) {
    RecordingOwner owner;
    auto* p = owner.Own(new IntegerParameter(nullptr, "p", "", 0, 100, 50, 0));  // small 1, large 10
    // Count times the increment is truncated toward zero before it is added and clamped. From 50,
    // 0.6 small steps add nothing and -1.7 removes 1. Two large steps add 20, -0.35 large steps is
    // -3.5 and removes 3, and 1e12 stops at 100.
    const struct {
        double count;
        bool large;
        int32_t value;
    } cases[] = {{0.6, false, 50}, {-1.7, false, 49}, {2, true, 69}, {-0.35, true, 66}, {1e12, false, 100}};
    for (const auto& c : cases) {
        p->StepBy(c.count, c.large);
        EXPECT_EQ(ValueOf(*p), c.value) << c.count;
    }
    EXPECT_EQ(owner.log.size(), 2 * std::size(cases)) << "each step notifies once, also when nothing moves";
}

// The step count is the item count, and FormatValue writes the item at the value's index. Indices
// outside the items give an empty text. A text is found by exact match, so CPU is item 1 at
// position 1.0.
TEST(ListParameter, ItemsNameTheValues) {
    const char* items[] = {"GPU (OpenGL)", "CPU"};
    ListParameter method(nullptr, "RenderMethod", items, 2, 0);
    EXPECT_EQ(method.StepCount(), 2);
    std::string text;
    for (const auto& [value, want] : std::vector<std::pair<int32_t, std::string>>{{0, "GPU (OpenGL)"}, {1, "CPU"}, {2, ""}, {-1, ""}}) {
        method.FormatValue(value, text);
        EXPECT_EQ(text, want) << value;
    }
    EXPECT_EQ(method.PositionOfText("CPU"), 1.0);
    method.SetFromText("CPU");
    EXPECT_EQ(ValueOf(method), 1);

    // A null item array with a declared count of 1 gives no items, yet the parameter still has one
    // step and increments of 1, and every position stores 0.
    ListParameter none(nullptr, "ShowDirList", nullptr, 1, 0);
    EXPECT_TRUE(none.items.empty());
    none.Text(text);
    EXPECT_EQ(text, "");
    int32_t small = 0, large = 0;
    none.GetSmallIncrement(small);
    none.GetLargeIncrement(large);
    EXPECT_EQ(none.StepCount(), 1);
    EXPECT_EQ(small, 1);
    EXPECT_EQ(large, 1);
    for (double position : {0.0, 0.4, 1.0}) {
        none.SetPosition(position);
        EXPECT_EQ(ValueOf(none), 0);
    }
}

// A text that names no item used to store an uninitialised value; it keeps the current one.
TEST(ListParameter, TextThatMatchesNoItemKeepsTheCurrentValue) {
    const char* items[] = {"Current Frame", "Sample Image", "Other"};
    RecordingOwner owner;
    auto* sample = owner.Own(new ListParameter(nullptr, "SampleLook", items, 3, 0));
    sample->StoreValue(2);
    // Matching is exact and case sensitive, so lower case, a trailing blank, a prefix and the
    // empty text all miss. With three items, the kept value 2 sits at position 2/2 = 1.0 and at
    // step 2.
    for (const char* text : {"cpu", "Other ", "Sample", ""}) {
        owner.log.clear();
        sample->SetFromText(text);
        EXPECT_EQ(ValueOf(*sample), 2) << text;
        EXPECT_EQ(owner.log.size(), 2u) << "the edit is still reported";
        EXPECT_EQ(sample->PositionOfText(text), 1.0) << text;
        EXPECT_EQ(owner.StepOfTextAt(0, text), 2) << text;
    }
    // Storing a text through the owner also leaves an unmatched list value alone.
    owner.StoreTextAt(0, "nothing");
    EXPECT_EQ(ValueOf(*sample), 2);
}

// The target takes the source's value 2 as well as its items, so its text is the third item.
TEST(ListParameter, CopyFromTakesTheItems) {
    const char* a[] = {"one"};
    const char* b[] = {"x", "y", "z"};
    ListParameter target(nullptr, "t", a, 1, 0), source(nullptr, "s", b, 3, 2);
    target.CopyFrom(source);
    EXPECT_EQ(target.items, source.items);
    std::string text;
    target.Text(text);
    EXPECT_EQ(text, "z");
}

TEST(BoolParameter, OnlyOnIsTrueAndAnyPositionButZeroSetsIt) {
    BoolParameter b(nullptr, "Help", "", false);
    std::string text;
    b.Text(text);
    EXPECT_EQ(text, "Off");
    // Only the exact text On reads as true, so each of these texts turns the value off.
    for (const char* t : {"on", "ON", "1", "On "}) {
        b.StoreValue(true);
        b.SetFromText(t);
        EXPECT_EQ(b.Position(), 0.0) << t;
    }
    b.SetFromText("On");
    b.Text(text);
    EXPECT_EQ(text, "On");
    EXPECT_EQ(b.Position(), 1.0);
    EXPECT_EQ(b.Step(), 1);
    // Any non-zero position or step counts as true and stores position 1.0, and EditToZero turns
    // the value off.
    b.SetPosition(0.0);
    EXPECT_EQ(b.Step(), 0);
    b.SetPosition(0.001);
    EXPECT_EQ(b.Position(), 1.0);
    b.SetStep(0);
    EXPECT_EQ(b.Position(), 0.0);
    b.SetStep(5);
    EXPECT_EQ(b.Position(), 1.0);
    b.EditToZero();
    EXPECT_EQ(b.Position(), 0.0);
}

}  // namespace
