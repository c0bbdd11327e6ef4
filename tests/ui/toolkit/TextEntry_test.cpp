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

// Shift with the arrows, Home and End moves the selection's moving end and keeps its anchor.
TEST(TextEntry, ShiftedMovesStretchTheSelectionFromItsAnchor) {
    enum Op { kLeft, kRight, kHome, kEnd };
    struct Case {
        int anchor, length;
        Op op;
        int lengthAfter;
    };
    const Case cases[] = {
        {2, 0, kLeft, -1}, {2, 0, kRight, 1}, {2, 1, kLeft, 0}, {2, -1, kRight, 0},
        {0, 0, kLeft, 0},  {4, 0, kRight, 0}, {2, 1, kHome, -2}, {2, -1, kEnd, 2},
    };
    for (const Case& c : cases) {
        TextEntry e;
        e.text = "abcd";
        e.anchor = c.anchor;
        e.length = c.length;
        switch (c.op) {
        case kLeft: e.MoveLeft(true); break;
        case kRight: e.MoveRight(true); break;
        case kHome: e.MoveTo(0, true); break;
        case kEnd: e.MoveTo(e.Size(), true); break;
        }
        EXPECT_EQ(e.anchor, c.anchor) << c.anchor << " " << c.length << " op " << c.op;
        EXPECT_EQ(e.length, c.lengthAfter) << c.anchor << " " << c.length << " op " << c.op;
    }
    // A character of several bytes is stepped over whole.
    TextEntry e;
    e.text = "a\u00e9b";
    e.anchor = 1;
    e.MoveRight(true);
    EXPECT_EQ(e.length, 2);
}

TEST(TextEntry, PressesAndDragsPlaceTheCaretOrStretchTheSelection) {
    struct Case {
        int anchor, length;
        int index;
        bool doubleClick, shift;
        int anchorAfter, lengthAfter;
        bool placed;
    };
    const Case cases[] = {
        {1, 2, 3, false, false, 3, 0, true},  // a plain press drops the selection
        {1, 0, 4, false, true, 1, 3, true},   // shift stretches from the anchor, rightwards
        {3, 0, 0, false, true, 3, -3, true},  // and leftwards
        {1, 2, 2, true, false, 0, 4, false},  // a double click selects everything wherever it lands
        {2, 0, 0, true, true, 0, 4, false},
    };
    for (const Case& c : cases) {
        TextEntry e;
        e.text = "abcd";
        e.anchor = c.anchor;
        e.length = c.length;
        EXPECT_EQ(e.Press(c.index, c.doubleClick, c.shift), c.placed) << c.anchor << " " << c.index;
        EXPECT_EQ(e.anchor, c.anchorAfter) << c.anchor << " " << c.index;
        EXPECT_EQ(e.length, c.lengthAfter) << c.anchor << " " << c.index;
    }
    // A drag keeps the anchor where the press put it and follows the pointer either way.
    TextEntry e;
    e.text = "abcd";
    e.Press(2, false, false);
    e.ExtendTo(4);
    EXPECT_EQ(e.Low(), 2);
    EXPECT_EQ(e.High(), 4);
    e.ExtendTo(0);
    EXPECT_EQ(e.Low(), 0);
    EXPECT_EQ(e.High(), 2);
    EXPECT_EQ(e.anchor, 2);
}

TEST(PressHold, FiresOnceAfterTheHoldFromTheFirstTickAndNotOnceCancelled) {
    PressHold h;
    EXPECT_FALSE(h.Step(10.0)) << "no press";
    h.pending = true;
    EXPECT_FALSE(h.Step(10.0)) << "the first tick arms the hold";
    EXPECT_FALSE(h.Step(10.59));
    EXPECT_TRUE(h.Step(10.6));
    EXPECT_FALSE(h.pending);
    EXPECT_FALSE(h.Step(20.0)) << "fired once";

    // A drag or release in between: the next press is timed afresh from its own first tick.
    h.pending = true;
    EXPECT_FALSE(h.Step(30.0));
    h.pending = false;
    EXPECT_FALSE(h.Step(31.0));
    h.pending = true;
    EXPECT_FALSE(h.Step(40.0));
    EXPECT_FALSE(h.Step(40.5));
    EXPECT_TRUE(h.Step(40.6));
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
