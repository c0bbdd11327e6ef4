// A look that holds a value its panel cannot show (a colour filter's red above 1, as a look file from
// anywhere may hold it), in the program as a user meets it: replaced by a library look and brought
// back with Ctrl+Z, and edited in the trackball mode and undone, it renders as it did when applied.
#include "EditorProgram.h"

using namespace EditorProgramTest;

namespace fs = std::filesystem;

TEST_F(EditorProgram, AnUndoBringsBackALookWithAValueItsPanelCannotShow) {
    const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
    WriteLook(custom / "Strong Sepia.vu5",
              {.tools = {{'mono', {{0, 0.3086}, {1, 0.6094}, {2, 0.082}}}, {'fltr', {{0, 1.12}, {1, 0.96}, {2, 0.72}}}},
               .name = "Strong Sepia"});
    ASSERT_TRUE(StartEditor()) << Errors();
    const int row = kTopRows + (760 - kTopRows - 56) / 2, middle = 452 + (1200 - 452) / 2;
    const Rect picture{middle - 80, row - 50, middle + 80, row + 50};
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, row, 452, 1200) == 642; }, 60) && Steady(kWindow));
    ASSERT_TRUE(ApplyLowKey(picture, Mean(shot_, picture)));
    const Shot lowKey = shot_;

    const int customHeader = FolderHeaderTop(kCustomFolder);
    const Point first = SubFolderFrame(customHeader, 0);
    ASSERT_TRUE(Poll([&] {
        Click(12, customHeader + 9);
        return Poll([&] { return Capture() && shot_.At(first.x, first.y) == 0x6A6A6A; }, 5);
    }, 20)) << "Custom did not open";
    Click(first.x + 60, first.y + 40);
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(lowKey, shot_, picture) > 1000; }, 20)) << "Strong Sepia was not applied";
    ASSERT_TRUE(Steady(kWindow));
    Shoot("undo_strong_sepia.png");
    const Shot sepia = shot_;

    // Low Key again, then Ctrl+Z: the look applied a moment before, to the pixel.
    const Rect lowKeyThumbnail = TopThumbnail(2);
    Click(lowKeyThumbnail.left + 60, lowKeyThumbnail.top + 40);
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(sepia, shot_, picture) > 1000; }, 20)) << "Low Key was not applied";
    ASSERT_TRUE(Steady(kWindow));
    Key("ctrl+z");
    const bool back = Poll([&] { return Capture() && Differing(sepia, shot_, picture) == 0 && Differing(sepia, shot_, kFoot) == 0; }, 20);
    Shoot("undo_strong_sepia_back.png");
    EXPECT_TRUE(back) << Differing(sepia, shot_, picture) << " pixels of the picture differ from the look applied";

    // Its filter edited in the trackball mode ('`' takes the first tool, the right arrow the filter),
    // then undone: the red nobody touched as the look held it.
    Key("grave");
    Key("Right");
    ASSERT_TRUE(Steady(kWindow));
    const Shot selected = shot_;
    for (int i = 0; i < 6; ++i) Xdo(window_, "mousemove_relative -- 0 -15 sleep 0.05");
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(selected, shot_, picture) > 1000; }, 20)) << "the trackball mode moved nothing";
    Key("Return");
    ASSERT_TRUE(Steady(kWindow));
    Shoot("undo_strong_sepia_trackball.png");
    Key("ctrl+z");
    const bool undone = Poll([&] { return Capture() && Differing(sepia, shot_, picture) == 0; }, 20);
    Shoot("undo_strong_sepia_trackball_undone.png");
    EXPECT_TRUE(undone) << Differing(sepia, shot_, picture) << " pixels of the picture differ from the look applied";
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}
