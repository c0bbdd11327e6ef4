// The colour and film panels in the editor program under xvfb-run: looks holding the tools sit in
// the user's library folder, are applied with a click, and the panels are driven by keys and the
// pointer as a user would; the window's picture is measured.
#include "EditorProgram.h"

#include <cmath>

using namespace EditorProgramTest;

namespace {

namespace fs = std::filesystem;

// The window the program opens, and where its parts stand in it.
constexpr int kWidth = 1200, kHeight = 760;
// A part of the picture that neither the edit panel nor the help strip covers.
const Rect kPicture{560, 220, 940, 480};
// The edit panel at the look pane's lower right.
const Rect kEditPanel{1000, kTopRows, 1200, kHeight - 60};
// The help strip in the lower left corner.
const Rect kHelpStrip{4, kHeight - 120, 452, kHeight - 4};

struct Spread {
    MeanColour mean;
    double green = 0;  // the standard deviation of green
};
Spread Measure(const Shot& shot, const Rect& r) {
    Spread s;
    s.mean = Mean(shot, r);
    double sum = 0;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++n) {
            const double d = ((shot.At(x, y) >> 8) & 255) - s.mean.g;
            sum += d * d;
        }
    s.green = n ? std::sqrt(sum / n) : 0;
    return s;
}

// The largest spread of a pixel's channels over a region: 0 for a grey picture.
int WorstChroma(const Shot& shot, const Rect& r) {
    int worst = 0;
    for (int y = r.top; y < r.bottom; y += 3)
        for (int x = r.left; x < r.right; x += 3) {
            const uint32_t p = shot.At(x, y);
            const int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            worst = std::max(worst, std::max({red, green, blue}) - std::min({red, green, blue}));
        }
    return worst;
}

// The gold focus frame of the trackball mode: its pixels' mean row, -1 without any.
double FocusFrameRow(const Shot& shot) {
    double sum = 0;
    int n = 0;
    for (int y = kEditPanel.top; y < kEditPanel.bottom; ++y)
        for (int x = kEditPanel.left; x < kEditPanel.right; ++x)
            if (shot.At(x, y) == 0xFFD700) sum += y, ++n;
    return n > 20 ? sum / n : -1;
}

class ToolPanelsProgram : public EditorProgram {
protected:
    // Three looks of one tool each in the user's custom folder, listed by name.
    void SetUp() override {
        EditorProgram::SetUp();
        if (IsSkipped()) return;
        const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
        WriteLook(custom / "A Lift Gamma Gain.vu5", {.tools = {{'lggn', {}}}});
        WriteLook(custom / "B Saturation.vu5", {.tools = {{'satu', {}}}});
        // The grain as the palette gives it, amount 0.
        WriteLook(custom / "C Film Grain.vu5",
                  {.tools = {{'fgrn', {{0, 1.0}, {1, 0.0}, {3, 0.15}, {5, 0.5}, {6, 10.0}, {7, 10.0}, {8, 10.0}, {9, 1.0}, {10, 1.0}, {11, 1.0}}}}});
        // The program's own custom folder, as the first custom save makes it: the user's looks join it.
        fs::create_directories(fs::path(EDITOR_PROGRAM).parent_path() / "Dovuz" / "Custom");
    }

    bool Start() {
        if (!StartEditor()) return false;
        const int row = kTopRows + (kHeight - kTopRows - 56) / 2;
        return Poll([&] { return Capture() && PictureWidthOnRow(shot_, row, 452, kWidth) > 0; }, 60);
    }

    // Opens the library's Custom folder and applies its look k; true once the look's name shows.
    bool ApplyCustomLook(int k) {
        const int header = FolderHeaderTop(kCustomFolder);
        const Point frame = SubFolderFrame(header, k);
        // The thumbnails arrive one by one: the column is still once they all have.
        Shot column = shot_;
        Poll([&] {
            SleepMs(500);
            const Shot last = column;
            if (!Capture()) return false;
            column = shot_;
            return DifferingPixels(last, shot_, 0, kListsTop, 440, kHeight - 130) == 0;
        }, 30);
        // A click while the column is still being laid out may be lost: try again.
        for (int attempt = 0; attempt < 3 && shot_.At(frame.x, frame.y) != 0x6A6A6A; ++attempt) {
            Pointer(12, header + 9, "click 1");
            Poll([&] { return Capture() && shot_.At(frame.x, frame.y) == 0x6A6A6A; }, 5);
        }
        if (shot_.At(frame.x, frame.y) != 0x6A6A6A) {
            Shoot("program_custom_folder.png");
            return false;
        }
        const Rect name{462, kHeight - 45, 700, kHeight - 27};
        const Shot before = shot_;
        Pointer(frame.x + 60, frame.y + 40, "click 1");
        const bool applied =
            Poll([&] { return Capture() && DifferingPixels(before, shot_, name.left, name.top, name.right, name.bottom) > 10; }, 20);
        if (!applied) Shoot("program_look_not_applied.png");
        return applied;
    }

    // Waits until two captures half a second apart show the same picture.
    void Settle() {
        Shot last;
        EXPECT_TRUE(Poll([&] {
            last = shot_;
            SleepMs(500);
            return Capture() && last.width == shot_.width &&
                   DifferingPixels(last, shot_, kPicture.left, kPicture.top, kPicture.right, kPicture.bottom) == 0;
        }, 30)) << "the picture does not settle";
    }

    void Finish() { EXPECT_EQ(CloseEdited(20), 0) << Errors(); }
};

}  // namespace

// Lift/gamma/gain in trackball mode: Tab moves the focus frame to the lift wheel, 60 pixels of pointer
// travel tint the picture, Enter ends the mode and one undo gives back the picture as it was.
TEST_F(ToolPanelsProgram, LiftGammaGainFollowsTheTrackballAndOneUndoRestoresThePicture) {
    ASSERT_TRUE(Start()) << Errors();
    ASSERT_TRUE(ApplyCustomLook(0)) << "the look was not applied";
    Move(700, 300);
    Settle();
    const MeanColour before = Mean(shot_, kPicture);
    Shoot("program_lggn_applied.png");

    Key("grave");
    ASSERT_TRUE(Poll([&] { return Capture() && FocusFrameRow(shot_) > 0; }, 10)) << "no focus frame";
    Shoot("program_lggn_trackball.png");
    const double first = FocusFrameRow(shot_);
    for (int i = 0; i < 3; ++i) Key("Tab");
    ASSERT_TRUE(Poll([&] { return Capture() && FocusFrameRow(shot_) > first + 40; }, 10))
        << "the focus frame stayed at row " << first;
    Shoot("program_lggn_focus_lift.png");

    std::string moves;
    for (int i = 0; i < 6; ++i) moves += " mousemove_relative 10 0 sleep 0.06";
    Xdo(window_, moves.substr(1));
    Settle();
    const MeanColour moved = Mean(shot_, kPicture);
    Shoot("program_lggn_moved.png");
    EXPECT_GT(std::abs(moved.r / moved.b - before.r / before.b), 0.01)
        << "red/blue " << before.r / before.b << " -> " << moved.r / moved.b;
    ASSERT_GT(Distance(moved, before), 3.0) << "too small a change for the undo to be seen";

    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && FocusFrameRow(shot_) < 0; }, 10)) << "Enter left the trackball mode";
    Key("ctrl+z");
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, kPicture), before) < 1.5; }, 15))
        << "the undo left the picture at " << Distance(Mean(shot_, kPicture), before) << " from where it was";
    Shoot("program_lggn_undone.png");
    Finish();
}

// Saturation typed down to 0 greys the picture; with the help switch on, the row under the pointer
// shows its entry in the help strip, and a bypassed tool says so.
TEST_F(ToolPanelsProgram, SaturationZeroIsGreyAndTheRowsExplainThemselves) {
    // Listed first: the same tool, switched off in the look file.
    {
        PipelineScope::ToolList tools;
        tools.push_back(CreateTool('satu'));
        tools[0]->bypassed = true;
        ASSERT_TRUE(LookPreset::PresetFile().Write(
            XFileSpec((fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom" / "A Bypassed Saturation.vu5").string()), 1,
            tools, nullptr, nullptr, nullptr, nullptr, 0, 1.0));
    }
    ASSERT_TRUE(Start()) << Errors();
    ASSERT_TRUE(ApplyCustomLook(2)) << "the look was not applied";
    Move(700, 300);
    Key("grave");
    Key("Escape");
    Settle();
    EXPECT_GT(WorstChroma(shot_, kPicture), 40) << "the picture starts in colour";

    // The saturation row's value field, on the panel's first row under its title.
    const int rowY = 479, fieldX = 1155;
    ASSERT_TRUE(StartTyping(fieldX, rowY, "click --repeat 2 --delay 60 1"));
    Key("ctrl+a");
    Type("0");
    Key("Return");
    Move(700, 300);
    EXPECT_TRUE(Poll([&] { return Capture() && WorstChroma(shot_, kPicture) <= 3; }, 15))
        << "the largest channel spread is " << WorstChroma(shot_, kPicture);
    Shoot("program_satu_zero.png");

    // The help switch; the strip first shows its default entry.
    Move(911, kMenuRows + 17);
    Xdo(window_, "click 1");
    Move(700, 300);
    const bool stripShown = Poll([&] { return Capture() && shot_.At(100, kHelpStrip.top + 8) != kTrayGrey; }, 10);
    Shoot("program_help_on.png");
    ASSERT_TRUE(stripShown) << "no help strip";
    ASSERT_TRUE(Steady(kHelpStrip));
    const Shot general = shot_;
    // Over the "Exposure Compensation:" label its entry replaces it.
    Move(1060, rowY + 17);
    const bool rowShown = Poll([&] {
        return Capture() && DifferingPixels(general, shot_, kHelpStrip.left, kHelpStrip.top, kHelpStrip.right, kHelpStrip.bottom) > 200;
    }, 10);
    ASSERT_TRUE(Steady(kHelpStrip));
    Shoot("program_satu_help_row.png");
    ASSERT_TRUE(rowShown) << "the row's entry did not show";
    const Shot exposureRow = shot_;

    // The bypassed look: its panel is covered, and over the same row the strip shows the state word
    // ("(DISABLED)": the compact layout has no tiles, whose word is "(BYPASSED)") where the
    // description stood.
    ASSERT_TRUE(ApplyCustomLook(0)) << "the bypassed look was not applied";
    Move(700, 300);
    Key("grave");
    Key("Escape");
    Settle();
    const Shot overPicture = shot_;
    Move(1060, rowY + 17);
    ASSERT_TRUE(Poll([&] {
        return Capture() && DifferingPixels(overPicture, shot_, kHelpStrip.left, kHelpStrip.top, kHelpStrip.right, kHelpStrip.bottom) > 50;
    }, 10)) << "the strip did not follow the pointer";
    ASSERT_TRUE(Steady(kHelpStrip));
    Shoot("program_satu_help_bypassed.png");
    const Rect body{kHelpStrip.left, kHelpStrip.top + 20, kHelpStrip.right, kHelpStrip.bottom};
    EXPECT_LT(TextPixels(shot_, body), TextPixels(exposureRow, body) / 2)
        << "the description still shows: " << TextPixels(shot_, body) << " against " << TextPixels(exposureRow, body);
    Finish();
}

// Raising the grain amount raises the spread of a flat grey picture.
TEST_F(ToolPanelsProgram, FilmGrainRaisesTheSpreadOfAFlatPatch) {
    const std::string flat = dir_ / "flat.jpg";
    WriteBytes(flat, MakeJpeg(320, 240, JpegLayout::kBaseline, [](int, int) { return Rgba{118, 118, 118, 255}; }));
    ASSERT_TRUE(Start()) << Errors();
    ASSERT_TRUE(ApplyCustomLook(2)) << "the look was not applied";
    const int row = kTopRows + (kHeight - kTopRows - 56) / 2;
    ASSERT_TRUE(KeyToDialog("ctrl+o")) << "no file dialog";
    Type("--delay 5 '" + flat + "'");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, row, 452, kWidth) == 322; }, 20))
        << PictureWidthOnRow(shot_, row, 452, kWidth);
    Move(700, 300);
    Key("grave");
    Key("Escape");
    // The middle of the 320 x 240 picture.
    const int left = 452 + (kWidth - 452 - 320) / 2, top = kTopRows + (kHeight - kTopRows - 56 - 240) / 2;
    const Rect patch{left + 20, top + 20, left + 300, top + 220};
    Settle();
    const Spread none = Measure(shot_, patch);
    Shoot("program_fgrn_none.png");
    EXPECT_LT(none.green, 2.0);

    // The "Amount:" row's value field, under "Color Mode:".
    const int amountY = 346, fieldX = 1140;
    ASSERT_TRUE(StartTyping(fieldX, amountY, "click --repeat 2 --delay 60 1"));
    Key("ctrl+a");
    Type("60");
    Key("Return");
    Move(700, 300);
    EXPECT_TRUE(Poll([&] { return Capture() && Measure(shot_, patch).green > none.green + 3; }, 15))
        << none.green << " -> " << Measure(shot_, patch).green;
    Shoot("program_fgrn_60.png");
    EXPECT_NEAR(Measure(shot_, patch).mean.g, none.mean.g, 12) << "grain, not a brightness change";
    Finish();
}

// A mask whose mode tints reads on its panel as the mode it renders with: the Mode row of a look in
// "Blue Inside" differs from that of a look in "Show", where both once read "Show".
TEST_F(ToolPanelsProgram, AMaskInATintModeReadsThatModeOnItsPanel) {
    const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
    WriteLook(custom / "D Mask Show.vu5", {.tools = {{'mask', {{1, 1.0}}}}});
    WriteLook(custom / "E Mask Blue Inside.vu5", {.tools = {{'mask', {{1, 4.0}}}}});
    ASSERT_TRUE(Start()) << Errors();
    ASSERT_TRUE(ApplyCustomLook(3)) << "the look was not applied";
    Move(700, 300);
    Key("grave");
    SleepMs(300);
    Key("Escape");
    Settle();
    const Shot show = shot_;
    Shoot("program_mask_show.png");
    ASSERT_TRUE(ApplyCustomLook(4)) << "the look was not applied";
    Move(700, 300);
    Key("grave");
    SleepMs(300);
    Key("Escape");
    Settle();
    Shoot("program_mask_blue_inside.png");
    // The value fields of the panel's "Shape:" and "Mode:" rows.
    const Rect shape{1104, 517, 1162, 535}, mode{1104, 535, 1162, 553};
    EXPECT_EQ(DifferingPixels(show, shot_, shape.left, shape.top, shape.right, shape.bottom), 0) << "the panel moved";
    EXPECT_GT(DifferingPixels(show, shot_, mode.left, mode.top, mode.right, mode.bottom), 20) << "both modes read alike";
    Finish();
}
