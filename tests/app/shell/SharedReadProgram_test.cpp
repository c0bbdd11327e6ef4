// The editor program while other processes read its looks: the editors of the suite share the
// program's library, and a second editor or a host's engine may be reading any look of it. Another
// reader holds a shared lock, as `flock -s` does; a writer in place holds an exclusive one.
#include "EditorProgram.h"

#include "support/ChildProcess.h"

using namespace EditorProgramTest;

namespace {

namespace fs = std::filesystem;

// A part of the picture's middle, and the look's name under the picture.
const Rect kPictureMiddle{700, 300, 900, 450};
const Rect kLookName{462, 760 - 45, 700, 760 - 27};

fs::path ProgramLibrary() { return fs::path(EDITOR_PROGRAM).parent_path() / "Dovuz"; }

class SharedReadProgram : public EditorProgram {
protected:
    // The editor started with a look of the user's in "Custom"; the picture drawn and the window still.
    bool StartWithCustomLook() {
        WriteExposureLook(Custom() / "Mine.vu5", 2.0);
        if (!StartEditor()) return false;
        return Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60) && Steady(kWindow);
    }
    fs::path Custom() const { return fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom"; }
    // The user's folder "Custom" opened where it stands below the four top looks and the two folders
    // before it; false when it did not open there.
    bool OpenCustom() {
        const int header = FolderHeaderTop(kCustomFolder);
        const Point first = SubFolderFrame(header, 0);
        const auto open = [&] { return Capture() && shot_.At(first.x, first.y) == 0x6A6A6A; };
        ClickBeforeToggles();
        Click(12, header + 9);
        return Poll(open, 30);
    }
    // A click on the first look of the opened "Custom": true once the picture's middle is far from
    // before and the window is still.
    bool ClickMine(const MeanColour& before) {
        const Point mine = SubFolderFrame(FolderHeaderTop(kCustomFolder), 0);
        Click(mine.x + 60, mine.y + 40);
        return Poll([&] { return Capture() && Distance(Mean(shot_, kPictureMiddle), before) > 20; }, 20) && Steady(kWindow);
    }
};

}  // namespace

// Clean Punch and Low Key, two of the four top looks, are read by another process from before the
// start: the library lists all four, the folders below stand where they belong, and a click applies
// Low Key, with no message.
TEST_F(SharedReadProgram, LooksAnotherProcessReadsAreListedAndApply) {
    const auto reader = HoldFileLocks({ProgramLibrary() / "Clean Punch.vu5", ProgramLibrary() / "Low Key.vu5"}, LOCK_SH);
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(StartWithCustomLook()) << Errors();
    const Shot started = shot_;
    WriteShot("shared_read_started.png");
    // Four top looks: a fourth thumbnail in the second row, its frame's left side beside it.
    const Rect fourth = TopThumbnail(3);
    EXPECT_EQ(CountNear(started, fourth.left - 5, fourth.top - 4, fourth.left - 1, fourth.bottom, 0x6A6A6A, 0), 4 * (fourth.Height() + 4))
        << "no fourth top look";
    const bool opened = OpenCustom();
    WriteShot("shared_read_listed.png");
    ASSERT_TRUE(opened) << "Custom did not open where it stands below four top looks";
    Steady(kWindow);
    const MeanColour ungraded = Mean(shot_, kPictureMiddle);
    const bool applied = ApplyLowKey(kPictureMiddle, ungraded);
    WriteShot("shared_read_low_key.png");
    ASSERT_TRUE(applied) << "Low Key was not applied";
    EXPECT_FALSE(Dimmed()) << "a message stands over the window";
    EXPECT_LT(MeanLuma(shot_, kPictureMiddle.left, kPictureMiddle.top, kPictureMiddle.right, kPictureMiddle.bottom),
              MeanLuma(started, kPictureMiddle.left, kPictureMiddle.top, kPictureMiddle.right, kPictureMiddle.bottom))
        << "Low Key darkens";
    EXPECT_GT(TextPixels(shot_, kLookName), 10) << "no look name";
    EXPECT_EQ(Close(30), 0) << Errors();
}

// Locks taken once the library is listed: Low Key, read by another process, applies with a click. A
// look of the user's that a writer holds says so in a message (never that it is damaged), leaves the
// look as it was, and applies once the writer is done.
TEST_F(SharedReadProgram, ALookReadElsewhereAppliesAndOneBeingWrittenSaysSo) {
    ASSERT_TRUE(StartWithCustomLook()) << Errors();
    const MeanColour ungraded = Mean(shot_, kPictureMiddle);
    {
        const auto reader = HoldFileLocks({ProgramLibrary() / "Low Key.vu5"}, LOCK_SH);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(ApplyLowKey(kPictureMiddle, ungraded)) << "Low Key was not applied";
        EXPECT_FALSE(Dimmed()) << "a message stands over the window";
    }
    const MeanColour lowKey = Mean(shot_, kPictureMiddle);
    const Shot lowKeyShot = shot_;
    ASSERT_TRUE(OpenCustom()) << "Custom did not open";
    Steady(kWindow);
    {
        const auto writer = HoldFileLocks({Custom() / "Mine.vu5"}, LOCK_EX);
        ASSERT_NE(writer, nullptr);
        const Point mine = SubFolderFrame(FolderHeaderTop(kCustomFolder), 0);
        Click(mine.x + 60, mine.y + 40);
        ASSERT_TRUE(MessageBoxShown("shared_read_being_written.png")) << "no message; see shared_read_being_written.png";
        Key("Return");
        ASSERT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "the message stayed";
        ASSERT_TRUE(Steady(kWindow));
        EXPECT_LT(Distance(Mean(shot_, kPictureMiddle), lowKey), 3) << "the look changed";
    }
    const bool applied = ClickMine(lowKey);
    WriteShot("shared_read_written.png");
    EXPECT_TRUE(applied) << "Mine was not applied once written";
    EXPECT_FALSE(Dimmed());
    EXPECT_GT(MeanLuma(shot_, kPictureMiddle.left, kPictureMiddle.top, kPictureMiddle.right, kPictureMiddle.bottom),
              MeanLuma(lowKeyShot, kPictureMiddle.left, kPictureMiddle.top, kPictureMiddle.right, kPictureMiddle.bottom))
        << "Mine, two stops up, lightens";
    EXPECT_EQ(Close(30), 0) << Errors();
}
