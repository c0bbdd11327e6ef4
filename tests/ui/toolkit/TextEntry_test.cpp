#include "ui/toolkit/TextEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEntry, KeysOnCaretsAndSelections) {
    enum Op { kLeft, kRight, kBack, kDelete, kCut };
    struct Case {
        int anchor, length;
        Op op;
        const char* text;
        int anchorAfter;
    };
    const Case cases[] = {
        {1, 0, kLeft, "abcd", 0},    {0, 0, kLeft, "abcd", 0},     {3, -2, kLeft, "abcd", 1},  {1, 2, kLeft, "abcd", 1},
        {1, 0, kRight, "abcd", 2},   {4, 0, kRight, "abcd", 4},    {1, 2, kRight, "abcd", 3},  {3, -2, kRight, "abcd", 3},
        {1, 0, kBack, "bcd", 0},     {0, 0, kBack, "abcd", 0},     {1, 2, kBack, "ad", 1},
        // Delete takes the character after the caret, as in every text field.
        {1, 0, kDelete, "acd", 1},   {4, 0, kDelete, "abcd", 4},   {3, -2, kDelete, "ad", 1},
        {0, 99, kCut, "", 0},        {2, 0, kCut, "abcd", 2},
    };
    for (const Case& c : cases) {
        TextEntry e;
        e.text = "abcd";
        e.anchor = c.anchor;
        e.length = c.length;
        switch (c.op) {
        case kLeft: e.MoveLeft(); break;
        case kRight: e.MoveRight(); break;
        case kBack: e.DeleteBackward(); break;
        case kDelete: e.DeleteForward(); break;
        case kCut: e.DeleteSelection(); break;
        }
        EXPECT_EQ(e.text, c.text) << c.anchor << " " << c.length << " op " << c.op;
        EXPECT_EQ(e.anchor, c.anchorAfter) << c.anchor << " " << c.length << " op " << c.op;
        EXPECT_EQ(e.length, 0);
    }
}

TEST(CaretBlink, TogglesEveryPeriodAndOnAWrappedClock) {
    CaretBlink b;
    b.Restart(1000);
    EXPECT_TRUE(b.shown);
    EXPECT_FALSE(b.Step(1399));
    EXPECT_TRUE(b.Step(1400));
    EXPECT_FALSE(b.shown);
    EXPECT_TRUE(b.Step(5));  // the clock went back
    b.Restart(100);          // too early in the clock's life to show at once
    EXPECT_FALSE(b.shown);
}

}  // namespace
