// The editor program with looks of the tools a user shapes with the pointer: the vignette's handles
// over the picture, the curve graph and its channel buttons, the star filter's angle dial. Each look
// comes from the library's Custom folder; what the window shows afterwards is measured.
#include "EditorProgram.h"

#include <cmath>

using namespace EditorProgramTest;

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kGold = 0xFFD700;  // the handles
// The default picture, 640 x 427, stands 1:1 in the middle of the image area.
constexpr Rect kPicture{506, 167, 1146, 594};
constexpr Point kCentre{(kPicture.left + kPicture.right) / 2, (kPicture.top + kPicture.bottom) / 2};
// The edit panel: 200 wide at the window's right edge, its foot 60 above the bottom.
constexpr int kPanelLeft = 1000, kPanelRight = 1200, kPanelBottom = 760 - 60;
// The curves panel (374 high): the channel buttons (46 wide, 3 apart) and under them the graph, a
// square of 194.
constexpr int kSelectorLeft = kPanelLeft + 3, kSelectorTop = kPanelBottom - 374 + 31;
constexpr int kMakerLeft = kPanelLeft + 3, kMakerTop = kPanelBottom - 374 + 51;
// The star filter's panel (377 high): its angle group's dial, 60 square, and the angle's field.
constexpr int kAngleGroupTop = kPanelBottom - 377 + 113;
constexpr Rect kDial{kPanelLeft + 50, kAngleGroupTop + 5, kPanelLeft + 110, kAngleGroupTop + 65};
constexpr Rect kAngleText{kPanelRight - 85, kAngleGroupTop + 16, kPanelRight - 30, kAngleGroupTop + 32};

class HandlesProgram : public EditorProgram {
protected:
    // A look of one tool in the user's custom looks; the editor started, the look applied from the
    // library's Custom folder and its tool selected as a user does it: '`' then Escape.
    void StartWith(ToolId id, const std::vector<std::pair<int, double>>& values, const std::string& name) {
        const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
        WriteLook(custom / (name + ".vu5"), {.tools = {{id, values}}});
        if (HasFatalFailure()) return;
        // The program's own custom folder, which the user's custom looks join.
        fs::create_directories(fs::path(EDITOR_PROGRAM).parent_path() / "Dovuz" / "Custom");
        ASSERT_TRUE(StartEditor()) << Errors();
        ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, kCentre.y, 452, 1200) == 642; }, 60));
        ASSERT_TRUE(Settled());

        const int customHeader = FolderHeaderTop(kCustomFolder);
        const Point frame = SubFolderFrame(customHeader, 0);
        // On a loaded machine a click that comes while the library is still being laid out is lost:
        // the header is clicked again only when the folder stayed shut.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            Move(12, customHeader + 9);
            Xdo(window_, "click 1");
            opened = Poll([&] { return Capture() && shot_.At(frame.x, frame.y) == 0x6A6A6A; }, 20);
        }
        ASSERT_TRUE(opened) << "the Custom folder did not open";
        Move(frame.x + 60, frame.y + 40);
        Xdo(window_, "click 1");
        // Its name below the picture says the look is applied (a curves look may leave the picture as it is).
        const Rect lookName{462, 760 - 45, 700, 760 - 27};
        ASSERT_TRUE(Poll([&] { return Capture() && TextPixels(shot_, lookName) > 10; }, 20)) << "the look is not applied";
        ASSERT_TRUE(Settled());
        const Shot applied = shot_;
        Move(kCentre.x, kCentre.y);
        Key("grave");
        Key("Escape");
        ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(applied, shot_, kPanelLeft, 300, kPanelRight, kPanelBottom) > 500; }, 10))
            << "no edit panel: the tool is not selected";
        ASSERT_TRUE(Settled());
    }

    void TearDown() override {
        if (!editor_) return;
        EXPECT_EQ(CloseEdited(20), 0) << Errors();
    }

    // The picture and the edit panel unchanged over half a second: the render has arrived.
    bool Settled() {
        return Poll([&] {
            if (!Capture()) return false;
            const Shot before = shot_;
            SleepMs(500);
            return Capture() && DifferingPixels(before, shot_, kPicture.left, kPicture.top, kPanelRight, kPanelBottom) == 0;
        }, 30);
    }

    // A press, the pointer moved in steps of at most 5 pixels, a release: one xdotool run, as a hand
    // moves, however long a loaded machine takes to start a program.
    void Drag(Point from, Point to) {
        std::string drag = "mousedown 1";
        const int steps = std::max(1, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 5);
        for (int i = 1; i <= steps; ++i)
            drag += " mousemove --window " + id_ + " " + std::to_string(from.x + (to.x - from.x) * i / steps) + " " +
                    std::to_string(from.y + (to.y - from.y) * i / steps) + " sleep 0.03";
        Pointer(from.x, from.y, drag + " mouseup 1");
    }

    void Save(const std::string& name) { ASSERT_TRUE(WriteShot(name)); }

    int GoldNear(Point c, int reach) { return CountNear(shot_, c.x - reach, c.y - reach, c.x + reach + 1, c.y + reach + 1, kGold, 24); }
};

}  // namespace

// Radius, spread, falloff and strength as the starter library's "Low Key" has them.
TEST_F(HandlesProgram, TheVignetteHandlesRingThePictureMoveTheDarkAreaAndFade) {
    StartWith('vign', {{2, 0.9}, {3, 0.6}, {4, 0.5}, {5, 55}}, "Vignette Handles");
    if (HasFatalFailure()) return;
    // The handles fade when the pointer has rested a while: a hover over the spot shows them.
    Move(kCentre.x + 30, kCentre.y + 20);
    ASSERT_TRUE(Poll([&] { return Capture() && GoldNear(kCentre, 12) > 10; }, 10)) << "no handles on hover";
    Save("handles_vignette.png");
    // The centre handle in the middle of the picture, the outer ring at 0.9 of half the diagonal.
    EXPECT_GT(GoldNear(kCentre, 12), 10) << "the centre handle";
    EXPECT_EQ(GoldNear({kPicture.left + 40, kPicture.top + 40}, 6), 0);
    const double outer = 0.9 * std::hypot(640.0, 427.0) / 2;
    for (double degrees : {150.0, 210.0, 30.0}) {
        const double a = degrees * 3.14159265358979 / 180;
        const Point on{static_cast<int>(kCentre.x + outer * std::cos(a)), static_cast<int>(kCentre.y - outer * std::sin(a))};
        EXPECT_GT(GoldNear(on, 4), 2) << "the outer ring at " << degrees << " degrees";
    }

    // Idle with the pointer off the picture: the handles stay a while (3 s, timed by the in-process
    // test), then fade; a hover over the spot brings them back.
    auto fades = [&](Point handle, const std::string& name) {
        Move(200, 300);
        ASSERT_TRUE(Capture());
        EXPECT_GT(GoldNear(handle, 12), 10) << "gone as the pointer left";
        ASSERT_TRUE(Poll([&] { return Capture() && GoldNear(handle, 12) == 0; }, 15)) << "the handles did not fade";
        ASSERT_TRUE(Settled());
        Save(name);
    };
    auto hoverBrings = [&](Point handle) {
        Move(handle.x + 30, handle.y + 20);
        EXPECT_TRUE(Poll([&] { return Capture() && GoldNear(handle, 12) > 10; }, 3)) << "not back on hover";
    };
    fades(kCentre, "handles_vignette_faded.png");
    if (HasFatalFailure()) return;
    // Two strips of equal size at the picture's left edge and left of the edit panel, above it,
    // measured without the handles.
    const int strip = 640 / 6, bottom = 300;
    const Rect left{kPicture.left, kPicture.top, kPicture.left + strip, bottom};
    const Rect right{kPanelLeft - strip, kPicture.top, kPanelLeft, bottom};
    const double leftBefore = MeanLuma(shot_, left.left, left.top, left.right, left.bottom);
    const double rightBefore = MeanLuma(shot_, right.left, right.top, right.right, right.bottom);
    const Shot centred = shot_;
    hoverBrings(kCentre);

    // The centre dragged 100 pixels left: the dark border follows it.
    const Point moved{kCentre.x - 100, kCentre.y};
    Drag(kCentre, moved);
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(centred, shot_, kPicture.left, kPicture.top, kPanelLeft, kPicture.bottom) > 5000; }, 20))
        << "the picture did not change";
    ASSERT_TRUE(Settled());
    Move(moved.x + 30, moved.y + 20);
    ASSERT_TRUE(Poll([&] { return Capture() && GoldNear(moved, 12) > 10; }, 10)) << "the handle did not follow the pointer";
    Save("handles_vignette_moved.png");
    EXPECT_GT(GoldNear(moved, 12), 10) << "the handle followed the pointer";
    EXPECT_EQ(GoldNear(kCentre, 3), 0) << "and left the middle";

    fades(moved, "handles_vignette_moved_faded.png");
    if (HasFatalFailure()) return;
    const double leftNow = MeanLuma(shot_, left.left, left.top, left.right, left.bottom);
    const double rightNow = MeanLuma(shot_, right.left, right.top, right.right, right.bottom);
    EXPECT_GT((leftNow - rightNow) - (leftBefore - rightBefore), 3) << "the left edge gains on the right one";
    EXPECT_LT(rightNow, rightBefore - 1) << "the right edge darkens";
    hoverBrings(moved);
    Save("handles_vignette_hover.png");
}

namespace {

// The mean of the picture's pixels that were mid-tones in the first shot, in both shots.
struct Tones {
    MeanColour before, after;
};
Tones MidTones(const Shot& first, const Shot& second, const Rect& r) {
    Tones t;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = first.At(x, y), q = second.At(x, y);
            const double luma = 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
            if (luma < 48 || luma > 176) continue;
            ++n;
            t.before.r += (p >> 16) & 255, t.before.g += (p >> 8) & 255, t.before.b += p & 255;
            t.after.r += (q >> 16) & 255, t.after.g += (q >> 8) & 255, t.after.b += q & 255;
        }
    if (n) {
        t.before = {t.before.r / n, t.before.g / n, t.before.b / n};
        t.after = {t.after.r / n, t.after.g / n, t.after.b / n};
    }
    return t;
}
double Luma(const MeanColour& m) { return 0.3 * m.r + 0.59 * m.g + 0.11 * m.b; }

}  // namespace

// The graph's second point (a third of the way up) dragged up brightens the mid-tones; after a click
// on "Green" the same drag moves green only.
TEST_F(HandlesProgram, ACurvePointDraggedUpBrightensAndGreenMovesOnlyGreen) {
    StartWith('curv', {{36, 2.2}}, "Curves Point");
    if (HasFatalFailure()) return;
    Save("curves_program_start.png");
    // The part of the picture left of the edit panel.
    const Rect picture{kPicture.left, kPicture.top, kPanelLeft, kPicture.bottom};
    const Shot start = shot_;
    // The graph: a black square of 194 pixels; its plot inset by 6, the second handle at a third of
    // the plot's width and height.
    const Point handle{kMakerLeft + 6 + 182 * 2 / 6, kMakerTop + 6 + 182 - 182 * 2 / 6};
    EXPECT_GT(CountNear(shot_, handle.x - 2, handle.y - 2, handle.x + 3, handle.y + 3, 0xB3B3B3, 8), 10) << "the handle in grey";
    // Relative dragging: the pointer is hidden and comes back on the handle at the release.
    auto dragUp = [&](Point from) {
        std::string moves;
        for (int i = 0; i < 12; ++i) moves += " mousemove_relative -- 0 -5 sleep 0.04";
        Pointer(from.x, from.y, "mousedown 1" + moves + " mouseup 1");
    };
    dragUp(handle);
    ASSERT_TRUE(Poll([&] { return Capture() && Luma(MidTones(start, shot_, picture).after) > Luma(MidTones(start, shot_, picture).before) + 3; }, 20))
        << "the mid-tones did not brighten";
    ASSERT_TRUE(Settled());
    Save("curves_program_master_up.png");
    const Shot masterShot = shot_;
    const Tones master = MidTones(start, shot_, picture);
    EXPECT_GT(Luma(master.after), Luma(master.before) + 3);
    // The handle went up with the curve.
    EXPECT_LT(CountNear(shot_, handle.x - 2, handle.y - 2, handle.x + 3, handle.y + 3, 0xB3B3B3, 8), 5);

    // "Green", the third button over the graph: it fills with green.
    const Rect green{kSelectorLeft + 2 * (46 + 3), kSelectorTop, kSelectorLeft + 2 * (46 + 3) + 46, kSelectorTop + 16};
    Move(green.left + 10, green.top + 8);
    Xdo(window_, "click 1");
    ASSERT_TRUE(Poll([&] { return Capture() && CountNear(shot_, green.left, green.top, green.right, green.bottom, 0x00F000, 16) > 100; }, 10))
        << "Green is not selected";
    ASSERT_TRUE(Settled());
    Save("curves_program_green.png");
    EXPECT_LT(DifferingPixels(masterShot, shot_, picture.left, picture.top, picture.right, picture.bottom), 10)
        << "switching the channel changed the picture";

    // The green curve's second handle is where the master's was at the start.
    EXPECT_GT(CountNear(shot_, handle.x - 2, handle.y - 2, handle.x + 3, handle.y + 3, 0xB3B3B3, 8), 10) << "green's handle";
    dragUp(handle);
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(masterShot, shot_, picture.left, picture.top, picture.right, picture.bottom) > 1000; }, 20))
        << "the green drag changed nothing";
    ASSERT_TRUE(Settled());
    Save("curves_program_green_up.png");
    const Tones greened = MidTones(masterShot, shot_, picture);
    EXPECT_GT(greened.after.g, greened.before.g + 2) << "green rises";
    EXPECT_NEAR(greened.after.r, greened.before.r, 1.0) << "red stays";
    EXPECT_NEAR(greened.after.b, greened.before.b, 1.0) << "blue stays";

    // The trackball ('`', then the pointer moved up) edits the first row, green's contrast since the
    // switch: green changes, red and blue stay to the pixel.
    const Shot greenUp = shot_;
    std::string moves;
    for (int i = 0; i < 20; ++i) moves += " mousemove_relative -- 0 -5 sleep 0.04";
    Xdo(window_, "key --window " + id_ + " grave" + moves);
    Key("Escape");
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(greenUp, shot_, picture.left, picture.top, picture.right, picture.bottom) > 1000; }, 20))
        << "the trackball changed nothing";
    ASSERT_TRUE(Settled());
    Save("curves_program_green_trackball.png");
    int greenChanged = 0, otherChanged = 0;
    for (int y = picture.top; y < picture.bottom; ++y)
        for (int x = picture.left; x < picture.right; ++x) {
            const uint32_t a = greenUp.At(x, y), b = shot_.At(x, y);
            greenChanged += ((a >> 8) & 255) != ((b >> 8) & 255);
            otherChanged += std::abs(static_cast<int>((a >> 16) & 255) - static_cast<int>((b >> 16) & 255)) > 1 ||
                            std::abs(static_cast<int>(a & 255) - static_cast<int>(b & 255)) > 1;
        }
    EXPECT_GT(greenChanged, 5000);
    EXPECT_LT(otherChanged, 50) << "the trackball edited another channel than green";
}

// A click straight up on the dial: 90 degrees, shown in the angle's field, and the streaks turn.
TEST_F(HandlesProgram, TurningTheStarDialChangesTheAngleTextAndTheStreaks) {
    StartWith('star', {{0, 10}, {1, 0.9}, {2, 0.2}, {3, 2}, {4, 45}, {5, 1}, {6, 1}, {7, 1}}, "Star Dial");
    if (HasFatalFailure()) return;
    Save("star_program_45.png");
    const Shot before = shot_;
    const Rect picture{kPicture.left, kPicture.top, kPanelLeft, kPicture.bottom};
    // The dial's grey circle, 56 pixels across inside its 60.
    EXPECT_GT(CountNear(shot_, kDial.left, kDial.top, kDial.right, kDial.bottom, 0x808080, 40), 80) << "the dial";
    Move((kDial.left + kDial.right) / 2, kDial.top + 4);
    Xdo(window_, "click 1");
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(before, shot_, kAngleText.left, kAngleText.top, kAngleText.right, kAngleText.bottom) > 10; }, 10))
        << "the angle's text did not change";
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(before, shot_, picture.left, picture.top, picture.right, picture.bottom) > 2000; }, 20))
        << "the streaks did not change";
    ASSERT_TRUE(Settled());
    Save("star_program_90.png");
    // The needle points up now: white above the centre, none along the old 45-degree line.
    const Point c{(kDial.left + kDial.right) / 2, (kDial.top + kDial.bottom) / 2};
    EXPECT_GT(CountNear(shot_, c.x - 2, c.y - 22, c.x + 3, c.y - 8, 0xFFFFFF, 40), 5) << "the needle points up";
    EXPECT_LT(CountNear(shot_, c.x + 8, c.y - 20, c.x + 20, c.y - 8, 0xFFFFFF, 40), 3) << "not along the old angle";
}

// Another picture opened while the handles have faded: they are drawn with the new picture, in its
// middle, without the pointer crossing it.
TEST_F(HandlesProgram, TheVignetteHandlesComeWithANewlyOpenedPicture) {
    StartWith('vign', {{2, 0.9}, {3, 0.6}, {4, 0.5}, {5, 55}}, "Vignette Handles");
    if (HasFatalFailure()) return;
    Move(200, 300);
    ASSERT_TRUE(Poll([&] { return Capture() && GoldNear(kCentre, 12) == 0; }, 8)) << "the handles did not fade";

    const Photo retina("retina_crop.ppm");
    const std::string tiff = dir_ / "retina.tif";
    ASSERT_TRUE(MakeTiff(tiff, retina.width, retina.height, TiffLayout{}, std::cref(retina)));
    ASSERT_TRUE(KeyToDialog("ctrl+o")) << "no file dialog";
    Type("--delay 5 '" + tiff + "'");
    Key("Return");
    // The new picture stands in the middle of the image area, at its own width.
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, kCentre.y, 452, kPanelLeft) < 400; }, 20))
        << "the picture did not open";
    EXPECT_TRUE(Poll([&] { return Capture() && GoldNear(kCentre, 12) > 10; }, 5)) << "no handles on the new picture; its errors: " << Errors();
    Save("handles_after_open.png");
}
