// The look theater in the editor program under xvfb-run: the "View" toggle covers the picture and
// uncovers it with each look of the library and its name; Space pauses; Escape puts the picture
// back as it was; Enter keeps the look shown.
#include "EditorProgram.h"

#include <filesystem>
#include <fstream>

using namespace EditorProgramTest;

namespace {

// The picture's middle, the look's name under it and the "View" toggle in the top bar.
const Rect kPicture{700, 250, 1000, 450};
const Rect kName{462, 760 - 45, 700, 760 - 27};
const Rect kToggle{185, kMenuRows + 9, 230, kMenuRows + 25};

int Area(const Rect& r) { return r.Width() * r.Height(); }
bool Covered(const Shot& shot) {
    return CountNear(shot, kPicture.left, kPicture.top, kPicture.right, kPicture.bottom, kBackground, 2) == Area(kPicture);
}

}  // namespace

TEST_F(EditorProgram, TheLookTheaterPlaysPausesAndReturnsOrKeeps) {
    namespace fs = std::filesystem;
    const fs::path config = dir_ / "config";
    // Short times: 0.5 s fades, 2 s holds.
    WriteSettings(config, "dword AutoShowFade=10\ndword AutoShowSpeed=20\n");
    ASSERT_TRUE(StartEditor(Environment(config))) << Errors();
    auto clickView = [&] { Click(207, kToggle.top + 8); };

    // The start picture, steady: two captures a second apart alike.
    Shot before;
    ASSERT_TRUE(Poll([&] {
        if (!Capture() || Covered(shot_)) return false;
        before = shot_;
        SleepMs(1000);
        return Capture() && Differing(shot_, before, kPicture) == 0;
    }, 60)) << "no steady picture";
    Shoot("theater_before.png");
    const Shot viewLabel = shot_;

    // The cover fades in: the picture's place turns the panels' grey.
    clickView();
    ASSERT_TRUE(Poll([&] { return Capture() && Covered(shot_); }, 20)) << "no cover";
    Shoot("theater_cover.png");
    EXPECT_GT(Differing(shot_, viewLabel, kToggle), 0) << "the toggle shows it is on";

    // It uncovers the first look with its name.
    Shot first;
    ASSERT_TRUE(Poll([&] {
        if (!Capture() || Covered(shot_) || TextPixels(shot_, kName) < 10) return false;
        first = shot_;
        return Differing(shot_, before, kPicture) > Area(kPicture) / 2;
    }, 20)) << "no look after the cover";
    Shoot("theater_first.png");

    // After the hold the next look comes, with another name. (The hold's length is the in-process
    // tests' business, on their own clock: screenshots under a loaded machine come late.)
    ASSERT_TRUE(Poll([&] { return Capture() && Covered(shot_); }, 20)) << "no fade-out after the hold";
    ASSERT_TRUE(Poll([&] { return Capture() && !Covered(shot_) && TextPixels(shot_, kName) >= 10 && Differing(shot_, first, kName) > 0; }, 20))
        << "no second look";
    // Pause: the toggle reads Paused, and once a fade under way has ended, nothing moves. (Four
    // seconds are longer than a hold and a fade: a theater still running would have moved on.)
    Key("space");
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(shot_, first, kToggle) > 0; }, 10)) << "the toggle reads Paused";
    ASSERT_TRUE(Steady(kPicture, 20)) << "the picture does not stand still";
    const Shot paused = shot_;
    Shoot("theater_paused.png");
    SleepMs(4000);
    ASSERT_TRUE(Capture());
    EXPECT_EQ(Differing(shot_, paused, kPicture), 0) << "nothing moves while paused";
    EXPECT_EQ(Differing(shot_, paused, kName), 0);
    Key("space");
    EXPECT_TRUE(Poll([&] { return Capture() && Differing(shot_, first, kToggle) == 0; }, 10)) << "the toggle reads View again";

    // Escape: the picture and the name area exactly as before the start.
    Key("Escape");
    EXPECT_TRUE(Poll([&] {
        return Capture() && Differing(shot_, before, kPicture) == 0 && Differing(shot_, before, kName) == 0 &&
               Differing(shot_, before, kToggle) == 0;
    }, 20)) << "the picture did not come back";
    Shoot("theater_escaped.png");

    // Enter while a look holds: that look stays, with its name, and the theater stops. The look is
    // held by a pause and a step to the next one, shown at once: a loaded machine can let a 2-second
    // hold run out before a key arrives, and Enter would then keep the look that comes after.
    clickView();
    Shot playing;
    ASSERT_TRUE(Poll([&] {
        if (!Capture() || Covered(shot_) || TextPixels(shot_, kName) < 10) return false;
        playing = shot_;
        return Differing(shot_, before, kPicture) > Area(kPicture) / 2;
    }, 30)) << "no look shown";
    Key("space");
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(shot_, paused, kToggle) == 0; }, 10)) << "the toggle does not read Paused";
    Key("Right");
    Shot shown;
    ASSERT_TRUE(Poll([&] {
        if (!Capture() || Covered(shot_) || TextPixels(shot_, kName) < 10 || Differing(shot_, playing, kName) == 0) return false;
        shown = shot_;
        SleepMs(500);  // drawn and staying so: the step's render is in
        return Capture() && Differing(shot_, shown, kPicture) == 0 && Differing(shot_, shown, kName) == 0;
    }, 30)) << "no next look held";
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(shot_, before, kToggle) == 0; }, 20)) << "the toggle is not off";
    EXPECT_TRUE(Poll([&] { return Capture() && Differing(shot_, shown, kPicture) == 0 && Differing(shot_, shown, kName) == 0; }, 20))
        << "the shown look is kept";
    Shoot("theater_kept.png");

    // The folder menu lists "All Dovuz" and the library's folders; choosing one plays only it.
    const Rect below{80, kMenuRows + 26, 300, kMenuRows + 140};
    const int textBefore = TextPixels(shot_, below);
    Click(130, kMenuRows + 17);
    EXPECT_TRUE(Poll([&] { return Capture() && TextPixels(shot_, below) > textBefore + 100; }, 10)) << "no folder menu";
    Shoot("theater_folders.png");
    const Rect caption{81, kMenuRows + 10, 179, kMenuRows + 24};
    Click(194, kMenuRows + 67);  // "Colour Correction", the third
    EXPECT_TRUE(Poll([&] { return Capture() && TextPixels(shot_, below) < textBefore + 20 && Differing(shot_, before, caption) > 0; }, 10))
        << "the menu did not close on the chosen folder";
    Shoot("theater_folder_chosen.png");
    // An untitled look would ask before closing; the kept look is the library's.
    EXPECT_EQ(Close(20), 0) << Errors();
}

// A look clicked in the library while the theater runs ends it and stays (the theater does not move
// on from it), and one undo goes back to the picture from before the theater.
TEST_F(EditorProgram, ALibraryLookClickedInTheTheaterIsKept) {
    namespace fs = std::filesystem;
    const fs::path config = dir_ / "config";
    WriteSettings(config, "dword AutoShowFade=10\ndword AutoShowSpeed=20\n");
    ASSERT_TRUE(StartEditor(Environment(config))) << Errors();
    // The whole picture, to match it to a thumbnail.
    const Rect whole{506, 167, 1146, 594};
    auto nearestThumbnail = [&] {
        int best = 0;
        for (int k = 1; k < 4; ++k)
            if (Distance(Mean(shot_, whole), Mean(shot_, TopThumbnail(k))) < Distance(Mean(shot_, whole), Mean(shot_, TopThumbnail(best))))
                best = k;
        return best;
    };
    // The thumbnails drawn apart and the start picture steady.
    const auto drawnApart = [&] { return Distance(Mean(shot_, TopThumbnail(0)), Mean(shot_, TopThumbnail(2))) > 4; };
    ASSERT_TRUE(Poll([&] { return Capture() && !Covered(shot_) && drawnApart(); }, 60)) << "the thumbnails are not drawn apart";
    ASSERT_TRUE(Steady({0, 0, 1200, 760})) << "no steady window";
    const Shot before = shot_;

    // The first look of the theater, "Bright Day", uncovered.
    Click(207, kToggle.top + 8);
    ASSERT_TRUE(Poll([&] { return Capture() && Covered(shot_); }, 20)) << "no cover";
    ASSERT_TRUE(Poll([&] {
        return Capture() && !Covered(shot_) && TextPixels(shot_, kName) >= 10 && Differing(shot_, before, kPicture) > Area(kPicture) / 2;
    }, 20)) << "no look after the cover";
    Shoot("theater_playing.png");

    // "Low Key", the third look: the toggle goes off, the picture is that look's and its name shows.
    const Rect lowKey = TopThumbnail(2);
    Click(lowKey.left + 60, lowKey.top + 40);
    ASSERT_TRUE(Poll([&] { return Capture() && Differing(shot_, before, kToggle) == 0; }, 20)) << "the theater runs on";
    ASSERT_TRUE(Steady(whole));
    Shoot("theater_library_click.png");
    EXPECT_FALSE(Covered(shot_));
    EXPECT_EQ(nearestThumbnail(), 2) << "the picture is not the clicked look's";
    EXPECT_GE(TextPixels(shot_, kName), 10) << "no name";
    const Shot kept = shot_;

    // One undo: the picture and the name area as before the theater.
    Key("ctrl+z");
    EXPECT_TRUE(Poll([&] { return Capture() && Differing(shot_, before, kPicture) == 0 && Differing(shot_, before, kName) == 0; }, 20))
        << "undo did not return to the look from before the theater";
    Shoot("theater_library_click_undone.png");
    Key("ctrl+shift+z");
    EXPECT_TRUE(Poll([&] { return Capture() && Differing(shot_, kept, kPicture) == 0; }, 20)) << "redo did not bring the clicked look back";
    EXPECT_EQ(Close(20), 0) << Errors();
}
