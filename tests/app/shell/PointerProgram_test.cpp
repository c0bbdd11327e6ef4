// The editor program driven through the X server's XTEST extension, by a mouse and by a pointer that
// reports positions (a remote-desktop server, a pen tablet, a virtual machine): a value dragged by
// either moves alike, a mouse drag goes on past the screen's edge, a large move by positions right
// after the edge's warp counts, and the press that ends the trackball mode acts where the pointer is.
#include "EditorProgram.h"

#include "support/XTestInput.h"

#include <X11/keysym.h>

using namespace EditorProgramTest;

namespace {

// The edit panel at the look pane's lower right.
const Rect kEditPanel{1000, kTopRows, 1200, 760 - 60};
// The library's folders as listed, all shut: "Tone" is the eighth.
constexpr int kToneFolder = 7;

class PointerProgram : public EditorProgram {
protected:
    // The editor with "Low Key" applied, the picture's middle as the place to measure; false when any
    // of it did not come.
    bool StartWithLowKey() {
        if (!StartEditor()) return false;
        const int row = kTopRows + (760 - kTopRows - 56) / 2, middle = 452 + (1200 - 452) / 2;
        picture_ = {middle - 80, row - 50, middle + 80, row + 50};
        if (!Poll([&] { return Capture() && PictureWidthOnRow(shot_, row, 452, 1200) == 642; }, 60) || !Steady(kWindow)) return false;
        const MeanColour ungraded = Mean(shot_, picture_);
        input_ = std::make_unique<XTestInput>(x11_.Raw(), window_);
        return ApplyLowKey(picture_, ungraded);
    }
    // 50 typed into the strength and taken, the pointer then away from it; false when the picture
    // stayed at full strength or did not settle.
    bool TypeHalfStrength(const Shot& full) {
        if (!StartTyping(kStrengthX, kStrengthY)) return false;
        Key("ctrl+a");
        Type("50");
        Key("Return");
        Move(600, 300);
        return Poll([&] { return Capture() && Differing(full, shot_, picture_) > 1000; }, 20) && Steady(kWindow);
    }
    // A press on the strength; moves must follow within the 0.6 s after which a press left alone turns
    // the field to typing.
    void PressStrength() {
        input_->MoveTo(kStrengthX, kStrengthY);
        SleepMs(200);
        input_->Button(true);
        SleepMs(60);
    }
    // A press on the strength, moves of dx each, and the release, as a hand gives them.
    void DragStrength(int moves, int dx, bool byPositions) {
        PressStrength();
        for (int i = 1; i <= moves; ++i) {
            if (byPositions) input_->MoveTo(kStrengthX + dx * i, kStrengthY);
            else input_->MoveBy(dx, 0);
            SleepMs(30);
        }
        input_->Button(false);
    }

    void ClickWherePointerIs() {
        input_->Button(true);
        SleepMs(60);
        input_->Button(false);
    }

    Rect picture_;
    std::unique_ptr<XTestInput> input_;
};

}  // namespace

// Strength dragged 300 pixels to the left by a mouse, undone, then dragged the same way by positions:
// both leave it at the same value.
TEST_F(PointerProgram, AStrengthDragByPositionsMovesItAsTheSameDragByMotion) {
    ASSERT_TRUE(StartWithLowKey()) << Errors();
    const Shot full = shot_;
    DragStrength(10, -30, false);
    ASSERT_TRUE(Steady(kWindow));
    Shoot("pointer_strength_by_motion.png");
    const Shot byMotion = shot_;
    ASSERT_GT(Differing(full, byMotion, kFoot), 20) << "the drag by motion left the strength as it was";
    ASSERT_GT(Differing(full, byMotion, picture_), 1000) << "the drag by motion left the picture as it was";
    Key("ctrl+z");
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(full, shot_, kFoot) == 0 && Differing(full, shot_, picture_) == 0; }, 20))
        << "the undo did not bring full strength back";

    DragStrength(10, -30, true);
    ASSERT_TRUE(Steady(kWindow));
    Shoot("pointer_strength_by_positions.png");
    EXPECT_EQ(Differing(byMotion, shot_, kFoot), 0) << "another strength than the drag by motion gave";
    EXPECT_EQ(Differing(byMotion, shot_, picture_), 0) << "another picture than the drag by motion gave";
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}

// Strength typed to 50 %, then a mouse drag of 600 pixels to the right from 210 pixels short of the
// screen's right edge: the hidden pointer goes on past the edge, and the strength reaches 100 %.
TEST_F(PointerProgram, AMouseDragGoesOnPastTheScreensEdge) {
    ASSERT_TRUE(StartWithLowKey()) << Errors();
    const Shot full = shot_;
    ASSERT_TRUE(TypeHalfStrength(full)) << "50 % was not taken";
    Shoot("pointer_strength_half.png");

    DragStrength(30, 20, false);
    ASSERT_TRUE(Steady(kWindow));
    Shoot("pointer_strength_past_the_edge.png");
    EXPECT_EQ(Differing(full, shot_, kFoot), 0) << "the strength did not reach 100 %";
    EXPECT_EQ(Differing(full, shot_, picture_), 0) << "the picture is not the one at full strength";
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}

// Strength typed to 50 %, then a drag by positions, as a remote desktop over a slow link sends them:
// 200 pixels right into the band at the screen's edge, where the hidden pointer is warped to the
// window's middle, 490 back, far from both places, and on to the press point. The positions ignore
// the warp, every move counts, and the strength is back at 50 %, the pointer at the press point.
TEST_F(PointerProgram, ALargeMoveByPositionsRightAfterTheEdgesWarpCounts) {
    ASSERT_TRUE(StartWithLowKey()) << Errors();
    const Shot full = shot_;
    ASSERT_TRUE(TypeHalfStrength(full)) << "50 % was not taken";
    const Shot half = shot_;

    PressStrength();
    for (const int x : {kStrengthX + 200, kStrengthX - 290, kStrengthX}) {
        input_->MoveTo(x, kStrengthY);
        SleepMs(150);
    }
    input_->Button(false);
    ASSERT_TRUE(Steady(kWindow));
    Shoot("pointer_strength_back_after_the_warp.png");
    EXPECT_EQ(Differing(half, shot_, kFoot), 0) << "the strength is not back at 50 %";
    EXPECT_EQ(Differing(half, shot_, picture_), 0) << "the picture is not the one at 50 %";
    int x = 0, y = 0;
    input_->Pointer(x, y);
    EXPECT_EQ(x, kStrengthX);
    EXPECT_EQ(y, kStrengthY);
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}

// "Highlight Rolloff" applied, the trackball mode begun with the pointer resting on its thumbnail, its
// first tool moved by a mouse and then by positions on the way to the picture, and the mode ended by
// a press there: the press acts on the picture, where the pointer is, and no look of the library
// takes the edited one's place.
TEST_F(PointerProgram, ThePressThatEndsTheTrackballModeActsWhereThePointerIs) {
    ASSERT_TRUE(StartWithLowKey()) << Errors();
    const int header = FolderHeaderTop(kToneFolder);
    const Point frame = SubFolderFrame(header, 0), rolloff = SubFolderFrame(header, 2);
    ASSERT_TRUE(Poll([&] {
        Click(12, header + 9);
        return Poll([&] { return Capture() && shot_.At(frame.x, frame.y) == 0x6A6A6A; }, 5);
    }, 20)) << "the Tone folder did not open";
    ASSERT_TRUE(Steady(kWindow));
    const Shot lowKey = shot_;
    input_->MoveTo(rolloff.x + 60, rolloff.y + 40);
    SleepMs(100);
    ClickWherePointerIs();
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(lowKey, shot_, kFoot) > 20; }, 20)) << "Highlight Rolloff was not applied";
    ASSERT_TRUE(Steady(kWindow));
    const Shot applied = shot_;

    input_->Key(XK_grave);
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(applied, shot_, kEditPanel) > 2000; }, 10)) << "no trackball mode";
    for (int i = 0; i < 4; ++i) {
        input_->MoveBy(10, 0);
        SleepMs(30);
    }
    // On to the picture's middle by positions, as a remote desktop sends them.
    const Point start{rolloff.x + 100, rolloff.y + 40}, end{(picture_.left + picture_.right) / 2, (picture_.top + picture_.bottom) / 2};
    for (int i = 1; i <= 20; ++i) {
        input_->MoveTo(start.x + (end.x - start.x) * i / 20, start.y + (end.y - start.y) * i / 20);
        SleepMs(30);
    }
    ASSERT_TRUE(Steady(kWindow));
    Shoot("pointer_trackball_moved.png");
    const Shot moved = shot_;
    ASSERT_GT(Differing(applied, moved, picture_), 1000) << "the trackball mode moved nothing";

    ClickWherePointerIs();
    ASSERT_TRUE(Steady(kWindow));
    Shoot("pointer_trackball_ended.png");
    // The edit panel drops the mode's mark; the library, the picture and the look's name stay.
    EXPECT_EQ(Differing(moved, shot_, {0, kTopRows, 452, 760}), 0) << "the press acted on the library";
    EXPECT_EQ(Differing(moved, shot_, picture_), 0) << "the look changed";
    EXPECT_EQ(Differing(moved, shot_, kFoot), 0) << "the look changed";
    int x = 0, y = 0;
    input_->Pointer(x, y);
    EXPECT_EQ(x, end.x);
    EXPECT_EQ(y, end.y);
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}
