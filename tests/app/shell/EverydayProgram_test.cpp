// The editor program as a person uses it day to day: the library's thumbnails against the picture,
// New Look, a preferences field, a damaged file opened with Enter, the help, and start-up without a
// display or on a larger or smaller screen.
#include "EditorProgram.h"

#include <sys/stat.h>

using namespace EditorProgramTest;

namespace {

// The default picture, 640 x 427, stands 1:1 in the middle of the image area.
constexpr Rect kPicture{506, 167, 1146, 594};

// The library's first four thumbnails: the top folder's looks.
std::vector<MeanColour> Thumbnails(const Shot& shot) {
    std::vector<MeanColour> means;
    for (int k = 0; k < 4; ++k) means.push_back(Mean(shot, TopThumbnail(k)));
    return means;
}
double LargestChange(const std::vector<MeanColour>& a, const std::vector<MeanColour>& b) {
    double most = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) most = std::max(most, Distance(a[k], b[k]));
    return most;
}

// The editor started alone on a virtual screen of the size ("1600x900"): its window's geometry as
// xdotool gives it once the screen stands still, and the screen as the named screenshot.
std::string WindowOnAScreen(const std::string& screen, const std::string& screenshot) {
    TempDir dir;
    const std::string script = dir / "geometry.sh", out = dir / "geometry.txt";
    std::ofstream(script) << "p=\"$1\"; out=\"$2\"; shot=\"$3\"\n"
                          << "\"$p\" 2>/dev/null & pid=$!\n"
                          << "for i in $(seq 1 300); do w=$(xdotool search --name 'Radivaro' 2>/dev/null | head -n 1); "
                             "[ -n \"$w\" ] && break; sleep 0.2; done\n"
                          // Steady: the screen's pixels alike across half a second.
                          << "for i in $(seq 1 120); do import -window root \"$out.a.rgb\"; sleep 0.5; "
                             "import -window root \"$out.b.rgb\"; cmp -s \"$out.a.rgb\" \"$out.b.rgb\" && break; done\n"
                          << "xdotool getwindowgeometry \"$w\" > \"$out\"; import -window root \"$shot\"; kill $pid; wait $pid\n";
    const std::string command = "env HOME='" + std::string(dir / "home") + "' XDG_CONFIG_HOME='" + std::string(dir / "config") +
                                "' XDG_DATA_HOME='" + std::string(dir / "data") +
                                "' SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software DBUS_SESSION_BUS_ADDRESS=disabled: "
                                "xvfb-run -a -s '-screen 0 " + screen + "x24' sh '" + script + "' '" EDITOR_PROGRAM "' '" + out +
                                "' '" SCREENSHOT_DIR "/" + screenshot + "'";
    Run(command + " >/dev/null 2>&1");
    return ReadFile(out);
}

}  // namespace

// Each thumbnail shows its look on the ungraded picture, whatever look is applied (also after a
// restart with a dark session look), and clicking it gives what it shows. New Look shows the ungraded
// picture at once.
TEST_F(EditorProgram, ThumbnailsShowEachLookOnTheUngradedPictureAndNewLookShowsIt) {
    ASSERT_TRUE(StartEditor()) << Errors();
    auto drawnApart = [&] { return LargestChange(Thumbnails(shot_), std::vector<MeanColour>(4)) > 0 &&
                                   Distance(Mean(shot_, TopThumbnail(0)), Mean(shot_, TopThumbnail(2))) > 4; };
    ASSERT_TRUE(Poll([&] { return Capture() && drawnApart() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    const Rect window{0, 0, 1200, 760};
    ASSERT_TRUE(Steady(window)) << "the thumbnails keep changing";
    const std::vector<MeanColour> first = Thumbnails(shot_);
    const MeanColour ungraded = Mean(shot_, kPicture);

    // "Low Key" darkens the picture; the thumbnails stay as they were.
    const Rect lowKey = TopThumbnail(2);
    Click(lowKey.left + 60, lowKey.top + 40);
    ASSERT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, kPicture), ungraded) > 20; }, 20)) << "the look did not apply";
    // Everything the look set going has been drawn.
    ASSERT_TRUE(Steady(window));
    Shoot("everyday_thumbnails_with_look.png");
    EXPECT_LT(LargestChange(Thumbnails(shot_), first), 3) << "the thumbnails took on the applied look";

    // New Look: the ungraded picture within a moment.
    Key("ctrl+n");
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, kPicture), ungraded) < 3; }, 5))
        << "New Look left the grade on screen: " << Distance(Mean(shot_, kPicture), ungraded);
    Shoot("everyday_new_look.png");

    // "Low Key" again, kept as the session, and a restart: the thumbnails are the first ones.
    Click(lowKey.left + 60, lowKey.top + 40);
    ASSERT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, kPicture), ungraded) > 20; }, 20));
    ASSERT_EQ(Close(30), 0) << Errors();
    ASSERT_TRUE(StartEditor(Environment(dir_ / "config"), "errors2.txt")) << Errors();
    ASSERT_TRUE(Poll([&] {
        return Capture() && Distance(Mean(shot_, kPicture), ungraded) > 20 && LargestChange(Thumbnails(shot_), first) < 3;
    }, 60)) << "after a restart with a dark look the thumbnails differ by " << LargestChange(Thumbnails(shot_), first);
    Shoot("everyday_thumbnails_after_restart.png");

    // "Bright Day": the picture takes the colour its thumbnail shows (the small picture is rendered
    // with plain gamma conversions around the look, so its colour is near, not equal), and no other
    // thumbnail comes closer.
    const Rect bright = TopThumbnail(0);
    Click(bright.left + 60, bright.top + 40);
    auto nearest = [&] {
        int best = 0;
        for (int k = 1; k < 4; ++k)
            if (Distance(Mean(shot_, kPicture), Mean(shot_, TopThumbnail(k))) < Distance(Mean(shot_, kPicture), Mean(shot_, TopThumbnail(best)))) best = k;
        return best;
    };
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, kPicture), Mean(shot_, bright)) < 12 && nearest() == 0; }, 20))
        << "the picture differs from its thumbnail by " << Distance(Mean(shot_, kPicture), Mean(shot_, bright));
    EXPECT_EQ(Close(30), 0) << Errors();
}

// A preferences field takes each typed key once, and a value outside its range is said, not changed.
TEST_F(EditorProgram, APreferencesFieldTakesEachKeyOnceAndRefusesValuesOutOfRange) {
    ASSERT_TRUE(StartEditor()) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    const int left = (1200 - 535) / 2, top = (760 - 323 + 20) / 2;
    const auto prefsShown = [&] { return shot_.At(left + 10, top + 10) == kBackground; };
    ASSERT_TRUE(ClickFileMenuItem(40, 141)) << "the File menu did not open";
    ASSERT_TRUE(Poll([&] { return Capture() && prefsShown(); }, 10)) << "no preferences";
    const bool renderRow = CountNear(shot_, left + 302, top + 147, left + 380, top + 163, 0xFFFFFF, 120) > 10;
    const int holdX = left + 283, holdY = top + (renderRow ? 130 : 100);
    auto typeHoldTime = [&](const std::string& value) {
        ASSERT_TRUE(StartTyping(holdX, holdY));
        Type(value);
        Key("Return");
    };
    // 11 seconds: a box over the preferences says the range; the field keeps its value.
    typeHoldTime("11");
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(left + 10, top + 10) == ((kBackground >> 1) & 0x7F7F7F); }, 10))
        << "no message about the range";
    Shoot("everyday_preferences_range.png");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && prefsShown(); }, 10)) << "the message stayed";
    // 7 seconds and OK: stored as 7 seconds (tenths plus one).
    typeHoldTime("7");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && !prefsShown(); }, 10)) << "OK did not close the preferences";
    const std::string settings = ReadFile(SettingsFile(dir_ / "config"));
    const size_t at = settings.find("AutoShowSpeed=");
    ASSERT_NE(at, std::string::npos) << settings;
    EXPECT_EQ(std::atoi(settings.c_str() + at + 14), 71) << "the 7 counted twice or the field took 11";
    EXPECT_EQ(Close(30), 0) << Errors();
}

// Enter on a damaged picture in the Open dialog: the message shows and stays until it is answered.
TEST_F(EditorProgram, EnterOnADamagedFileShowsItsMessage) {
    const std::string damaged = dir_ / "damaged.jpg";
    std::ofstream(damaged) << "\xFF\xD8\xFF\xE0 not a picture";
    ASSERT_TRUE(StartEditor()) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    ASSERT_TRUE(KeyToDialog("ctrl+o")) << "no file dialog";
    Type("--delay 5 '" + damaged + "'");
    Key("Return");
    // The message box, not the file dialog still closing (both dim the window).
    ASSERT_TRUE(MessageBoxShown("everyday_damaged_file.png")) << "no message";
    // Watched for a while, not waited on: it stands until it is answered.
    SleepMs(1500);
    ASSERT_TRUE(Capture());
    EXPECT_TRUE(Dimmed()) << "the message vanished by itself";
    Key("Return");
    EXPECT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "Enter did not close the message";
    EXPECT_EQ(Close(30), 0) << Errors();
}

// Save Image As with a name the dialog refuses: the refused name stands selected, so the next name
// typed replaces it; Home, a click into the field, End, Backspace and Ctrl+A edit the name as in any
// text field.
TEST_F(EditorProgram, TheSaveDialogsNameFieldTakesANewNameAfterARefusalAndEditsInPlace) {
    const std::string picture = dir_ / "coffee.jpg";
    const Photo astronaut("astronaut_crop.ppm");
    ASSERT_GT(astronaut.width, 0);
    WriteBytes(picture, MakeJpeg(astronaut.width, astronaut.height, JpegLayout::kBaseline, std::cref(astronaut), 92));
    ASSERT_TRUE(StartEditor()) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    ASSERT_TRUE(KeyToDialog("ctrl+o")) << "no file dialog";
    Type("--delay 5 '" + picture + "'");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == astronaut.width + 2; }, 30));

    // The dialog's box stands in the middle of the 1200 x 760 window: its name field and message row.
    const int boxLeft = (1200 - 540) / 2, boxTop = (760 - 420) / 2;
    const Rect message{boxLeft + 10, boxTop + 358, boxLeft + 530, boxTop + 376};
    const int fieldLeft = boxLeft + 84, fieldY = boxTop + 320;
    // Each save: Ctrl+S (proposing coffee_out.jpg, selected), the edits, Enter, and the file written.
    const auto save = [&](const std::function<void()>& edit, const std::string& name) {
        if (!Poll([&] { return Capture() && !Dimmed(); }, 20) || !KeyToDialog("ctrl+s")) return false;
        edit();
        Key("Return");
        const std::string saved = dir_ / name;
        return Poll([&] { return ::Run("djpeg -outfile /dev/null '" + saved + "' 2>/dev/null"); }, 20);
    };
    EXPECT_TRUE(save(
        [&] {
            Type("--delay 5 coffee.png");
            Key("Return");
            EXPECT_TRUE(Poll([&] { return Capture() && CountNear(shot_, message.left, message.top, message.right, message.bottom, 0xFF8A7A, 40) > 20; }, 10))
                << "no refusal";
            WriteShot("save_dialog_refused_name.png");
            // The refused name stands on the selection's blue.
            EXPECT_GT(CountNear(shot_, fieldLeft + 2, fieldY - 6, fieldLeft + 60, fieldY + 6, 0x4A5E7A, 8), 100) << "not selected";
            Type("--delay 5 espresso");
        },
        "espresso.jpg"))
        << "the name typed after a refusal did not replace it";
    EXPECT_TRUE(save(
        [&] {
            Key("Home");
            Type("--delay 5 early_");
        },
        "early_coffee_out.jpg"));
    EXPECT_TRUE(save(
        [&] {
            Click(fieldLeft + 3, fieldY);
            Type("--delay 5 a_");
            Key("End BackSpace BackSpace BackSpace BackSpace");
            if (Steady({fieldLeft, fieldY - 10, fieldLeft + 446, fieldY + 10}, 10)) WriteShot("save_dialog_name_edited.png");
        },
        "a_coffee_out.jpg"));
    EXPECT_TRUE(save(
        [&] {
            Key("End");
            Key("ctrl+a");
            Type("--delay 5 latte");
        },
        "latte.jpg"));
    EXPECT_EQ(Close(30), 0) << Errors();
}

// Help > Radivaro Help hands the installed help file to the desktop's opener (a stand-in here that
// records what it was given); without an opener a message gives the file's path.
TEST_F(EditorProgram, HelpOpensTheInstalledGuideOrSaysWhereItIs) {
    const std::string bin = dir_ / "bin", log = dir_ / "opened.txt";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << log << "'\n";
    chmod((bin + "/xdg-open").c_str(), 0755);
    const std::string guide = std::filesystem::path(EDITOR_PROGRAM).parent_path() / "Help/Radivaro/DO_Ruvovezo_z1.0_Arede.html";
    ASSERT_TRUE(std::filesystem::exists(guide)) << "the help is not built beside the program";
    EXPECT_NE(ReadFile(guide).find("Trackball"), std::string::npos);

    auto env = Environment(dir_ / "config");
    env.push_back({"PATH", bin + ":/usr/bin:/bin"});
    ASSERT_TRUE(StartEditor(env)) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    auto chooseHelp = [&] { ASSERT_TRUE(ClickMenuItem(85, 110, 80)) << "the Help menu did not open"; };
    chooseHelp();
    EXPECT_TRUE(Poll([&] { return ReadFile(log) == guide + "\n"; }, 10)) << "the opener got: " << ReadFile(log);
    ASSERT_EQ(Close(30), 0) << Errors();

    // No opener on PATH: a message names the file.
    env.back().second = dir_ / "nowhere";
    ASSERT_TRUE(StartEditor(env, "errors2.txt")) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    chooseHelp();
    EXPECT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 10)) << "no message without an opener";
    Shoot("everyday_help_without_opener.png");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10));
    EXPECT_EQ(Close(30), 0) << Errors();
}

// Without a display the editor does not run unseen: it says why and ends with a failure status.
TEST(EditorProgramWithoutDisplay, NoDisplayAndNoDriverNamedEndsWithTheMessage) {
    TempDir dir;
    EditorProcess editor({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                          {"XDG_CONFIG_HOME", dir / "config"}, {"HOME", dir / "home"}, {"XDG_DATA_HOME", dir / "data"}},
                         dir / "errors.txt");
    const int status = editor.WaitExit(20);
    EXPECT_GT(status, 0) << "it ran on without a window, or crashed";
    EXPECT_NE(ReadFile(dir / "errors.txt").find("Sorry, an error occurred"), std::string::npos) << ReadFile(dir / "errors.txt");
}

// On a screen larger than its first size the window opens filling the screen (no window manager
// maximises here, so the window takes the usable area itself).
TEST(EditorProgramOnALargerScreen, TheWindowOpensFillingTheScreen) {
    const std::string geometry = WindowOnAScreen("1600x900", "everyday_larger_screen.png");
    EXPECT_NE(geometry.find("Geometry: 1600x900"), std::string::npos) << geometry;
}

// On a screen smaller than the window's least size the window keeps that size rather than filling
// the screen: below it the top bar's read-out runs into its Help switch.
TEST(EditorProgramOnASmallerScreen, TheWindowKeepsItsLeastSize) {
    const std::string geometry = WindowOnAScreen("800x500", "everyday_smaller_screen.png");
    EXPECT_NE(geometry.find("Geometry: 880x660"), std::string::npos) << geometry;
}
