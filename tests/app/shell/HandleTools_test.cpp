// The editor with a vignette, curves and star filter look: the handles over the picture, the curve
// graph and the angle dial driven by window events, and what the render shows afterwards.
#include "EditorFixture.h"

#include "lookfiles/starter/StarterLooks.h"
#include "support/PngWriter.h"
#include "support/ToolsOf.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/AngleControl.h"
#include "ui/toolkit/CurveMaker.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/curv_CustomCurveTool.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kGold = 0xFFD700;

struct Means {
    double r = 0, g = 0, b = 0, luma = 0;
};

template <class T>
T* FindChild(ControlPane* root) {
    for (int i = 0; root && i < root->ChildCount(); ++i) {
        if (auto* hit = dynamic_cast<T*>(root->ChildAt(i))) return hit;
        if (T* deeper = FindChild<T>(root->ChildAt(i))) return deeper;
    }
    return nullptr;
}

struct LookEditor : HeadlessEditor {
    TestSupport::TempDir dir;

    MainPanel& Panel() { return *app.ActiveView()->MainPanel(); }
    LookPane& Look() { return *Panel().GetLookPane(); }

    void Step(Platform::ScriptStep::Kind kind, int x = 0, int y = 0) {
        Platform::ScriptStep s;
        s.kind = kind;
        s.x = x;
        s.y = y;
        window->Inject(s);
        app.PumpMessages(20);
    }
    void Pump(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            app.PumpMessages(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // A press at from, moves in steps of at most 5 pixels to to, a release.
    void Drag(Point from, Point to) {
        Step(Platform::ScriptStep::MoveTo, from.x, from.y);
        Step(Platform::ScriptStep::Press, from.x, from.y);
        const int steps = std::max(1, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 5);
        for (int i = 1; i <= steps; ++i)
            Step(Platform::ScriptStep::MoveTo, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        Step(Platform::ScriptStep::Release, to.x, to.y);
    }
    void Click(Point p) {
        Step(Platform::ScriptStep::MoveTo, p.x, p.y);
        Step(Platform::ScriptStep::Press, p.x, p.y);
        Step(Platform::ScriptStep::Release, p.x, p.y);
    }

    Means Measure(const Rect& r) {
        Means m;
        int n = 0;
        for (int y = r.top; y < r.bottom; y += 2)
            for (int x = r.left; x < r.right; x += 2, ++n) {
                const uint32_t p = PixelAt(x, y);
                m.r += (p >> 16) & 255, m.g += (p >> 8) & 255, m.b += p & 255;
            }
        if (n) m.r /= n, m.g /= n, m.b /= n;
        m.luma = 0.3 * m.r + 0.59 * m.g + 0.11 * m.b;
        return m;
    }
    // The picture drawn and unchanged over a third of a second.
    bool Settled() {
        const Rect r = Picture();
        if (r.Width() < 100 || app.GetRenderThread().FrameIntake()) return false;
        const Means first = Measure(r);
        Pump(350);
        const Means now = Measure(Picture());
        return !app.GetRenderThread().FrameIntake() && now.luma == first.luma && now.r == first.r;
    }
    int GoldNear(Point c, int reach) {
        int n = 0;
        for (int y = c.y - reach; y <= c.y + reach; ++y)
            for (int x = c.x - reach; x <= c.x + reach; ++x)
                if (x >= 0 && y >= 0 && x < window->ClientWidth() && y < window->ClientHeight()) n += PixelAt(x, y) == kGold;
        return n;
    }
    void Shot(const std::string& name) {
        TestSupport::WritePng(std::string(SHELL_PNG_DIR) + "/" + name + ".png", window->Frame(), window->ClientWidth(),
                              window->ClientHeight());
    }

    // Starts the editor, applies a look of one tool written by the look writer and selects the tool.
    ToolControl* StartWith(ToolId id, std::vector<std::pair<int, double>> values) {
        auto fail = [](const char* what) -> ToolControl* {
            ADD_FAILURE() << what;
            return nullptr;
        };
        if (!app.InitInstance()) return fail("start");
        if (!PumpUntil([&] { return Settled(); })) return fail("first picture");
        StarterLook look;
        look.name = "Handles";
        look.tools.push_back({id, std::move(values)});
        std::string error;
        if (!WriteStarterLooks({look}, dir.Path(), error)) return fail(error.c_str());
        if (!Look().ApplyLookFile(dir / "Handles.vu5", true, false)) return fail("apply the look");
        ToolControl* tool = ToolOf(Look().ToolAt(0));
        if (!tool) return fail("no tool in the chain");
        PumpUntil([&] { return Settled(); });
        Pump(1000);
        // The chain's tiles lie under the library column in this layout: the selection is made as a
        // click on a tile makes it.
        Look().SelectTool(tool);
        if (ToolOf(Look().SelectedTool()) != tool) return fail("the tool is not selected");
        PumpUntil([&] { return Settled(); });
        return tool;
    }
};

Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

TEST(HandleTools, TheVignetteHandlesMoveItsDarkAreaAndFadeWhenIdle) {
    LookEditor e;
    // Radius, spread, falloff and strength as the starter library's "Low Key" has them.
    ToolControl* tool = e.StartWith('vign', {{2, 0.9}, {3, 0.6}, {4, 0.5}, {5, 55}});
    ASSERT_NE(tool, nullptr);
    const Rect picture = e.Picture();
    const Point centre = Centre(picture);
    EXPECT_GT(e.GoldNear(centre, 14), 10) << "the centre handle on the middle of the picture";
    EXPECT_EQ(e.GoldNear({picture.left + 40, picture.top + 40}, 6), 0);
    e.Shot("vignette_handles");
    // Two strips of equal size at the left edge and at the edit panel's left, above the panel.
    Rect panel;
    e.Panel().ShownEditPanel()->GetWindowRect(panel);
    const int strip = picture.Width() / 6, bottom = std::min(picture.bottom, panel.top);
    const Rect left{picture.left, picture.top, picture.left + strip, bottom};
    const Rect right{std::min(picture.right, panel.left) - strip, picture.top, std::min(picture.right, panel.left), bottom};
    const Means leftBefore = e.Measure(left), rightBefore = e.Measure(right);

    e.Drag(centre, {centre.x - 100, centre.y});
    EXPECT_LT(tool->ValueAsDouble(0), -5.0) << "Center X";
    EXPECT_NEAR(tool->ValueAsDouble(1), 0.0, 0.3) << "Y";
    ASSERT_TRUE(e.PumpUntil([&] { return e.Settled(); }, 30));
    e.Shot("vignette_moved_left");
    EXPECT_GT(e.GoldNear({centre.x - 100, centre.y}, 14), 10) << "the handle followed the pointer";
    // The dark border follows the centre: the left edge gains on the right one.
    const double gain = (e.Measure(left).luma - e.Measure(right).luma) - (leftBefore.luma - rightBefore.luma);
    EXPECT_GT(gain, 3) << "the left edge is lighter against the right one";
    EXPECT_LT(e.Measure(right).luma, rightBefore.luma - 1) << "the right edge is darker";

    // Idle for a few seconds with the pointer away from the handles (resting on one keeps them): the
    // handles fade; a hover on the centre brings them back.
    e.Step(Platform::ScriptStep::MoveTo, 200, 300);
    e.Pump(4500);
    EXPECT_EQ(e.GoldNear({centre.x - 100, centre.y}, 14), 0) << "faded";
    e.Shot("vignette_faded");
    e.Step(Platform::ScriptStep::MoveTo, centre.x - 100, centre.y);
    e.Pump(400);
    EXPECT_GT(e.GoldNear({centre.x - 100, centre.y}, 14), 10) << "back on hover";
    e.app.ExitInstance();
}

TEST(HandleTools, ACurvePointDraggedUpBrightensAndGreenMovesOnlyGreen) {
    LookEditor e;
    ToolControl* tool = e.StartWith('curv', {{36, 2.2}});
    ASSERT_NE(tool, nullptr);
    EditPanel* edit = e.Panel().ShownEditPanel();
    ASSERT_NE(edit, nullptr);
    auto* maker = FindChild<CurveMaker>(edit);
    auto* selector = FindChild<CustomCurveTool::RGBSelector>(edit);
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(selector, nullptr);
    const Rect picture = e.Picture();
    const Means before = e.Measure(picture);
    auto handle = [&](int j) {
        Point p = maker->HandleCentre(j);
        maker->LocalToWindow(p);
        return p;
    };
    // The second point (a third of the way up, where this dusk picture has most of its pixels) up
    // by 60 pixels of pointer motion.
    const Point mid = handle(1);
    e.Drag(mid, {mid.x, mid.y - 60});
    EXPECT_GT(tool->ValueAsDouble(5), 0.1) << "Point 2 of the master curve";
    ASSERT_TRUE(e.PumpUntil([&] { return e.Settled(); }, 30));
    const Means brighter = e.Measure(picture);
    EXPECT_GT(brighter.luma, before.luma + 3);
    e.Shot("curves_master_up");

    // "Green", then the same drag: only green's values move, and the picture turns greener.
    Rect button;
    selector->GetWindowRect(button);
    e.Click({button.left + 2 * (selector->buttonWidth + selector->gap) + 10, button.top + 8});
    ASSERT_EQ(dynamic_cast<CustomCurveTool*>(tool)->SelectedChannel(), 2);
    std::vector<double> values;
    for (int i = 0; i < tool->Count(); ++i) values.push_back(tool->ValueAsDouble(i));
    e.Pump(200);
    const Point green = handle(1);
    e.Drag(green, {green.x, green.y - 60});
    for (int i = 0; i < tool->Count(); ++i)
        if (i == 18 + 5) EXPECT_GT(tool->ValueAsDouble(i), 0.1);
        else EXPECT_EQ(tool->ValueAsDouble(i), values[static_cast<size_t>(i)]) << i;
    ASSERT_TRUE(e.PumpUntil([&] { return e.Settled(); }, 30));
    const Means greener = e.Measure(picture);
    e.Shot("curves_green_up");
    EXPECT_GT(greener.g, brighter.g + 2);
    EXPECT_NEAR(greener.r, brighter.r, 1.0);
    e.app.ExitInstance();
}

TEST(HandleTools, TurningTheStarDialChangesTheAngleTextAndTheStreaks) {
    LookEditor e;
    ToolControl* tool =
        e.StartWith('star', {{0, 10}, {1, 0.9}, {2, 0.2}, {3, 2}, {4, 45}, {5, 1}, {6, 1}, {7, 1}});
    ASSERT_NE(tool, nullptr);
    EditPanel* edit = e.Panel().ShownEditPanel();
    ASSERT_NE(edit, nullptr);
    auto* dial = FindChild<AngleControl>(edit);
    auto* scrubber = FindChild<NumericScrubber>(dial ? dial->Parent() : nullptr);
    ASSERT_NE(dial, nullptr);
    ASSERT_NE(scrubber, nullptr);
    Rect text;
    scrubber->GetWindowRect(text);
    std::vector<uint32_t> textBefore, pictureBefore;
    const Rect picture = e.Picture();
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) textBefore.push_back(e.PixelAt(x, y));
    for (int y = picture.top; y < picture.bottom; y += 2)
        for (int x = picture.left; x < picture.right; x += 2) pictureBefore.push_back(e.PixelAt(x, y));
    e.Shot("star_45");
    // Straight up on the dial: 90 degrees.
    Rect d;
    dial->GetWindowRect(d);
    e.Click({(d.left + d.right) / 2, d.top + 4});
    EXPECT_DOUBLE_EQ(tool->ValueAsDouble(4), 90.0);
    ASSERT_TRUE(e.PumpUntil([&] { return e.Settled(); }, 30));
    e.Shot("star_90");
    size_t changedText = 0, changedPicture = 0, i = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) changedText += e.PixelAt(x, y) != textBefore[i++];
    i = 0;
    for (int y = picture.top; y < picture.bottom; y += 2)
        for (int x = picture.left; x < picture.right; x += 2) changedPicture += e.PixelAt(x, y) != pictureBefore[i++];
    EXPECT_GT(changedText, 10u) << "the angle's text";
    EXPECT_GT(changedPicture, 500u) << "the streaks";
    e.app.ExitInstance();
}
