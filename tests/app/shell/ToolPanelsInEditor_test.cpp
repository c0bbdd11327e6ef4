// The colour and film panels in the editor itself on the headless window, the render thread
// running: looks holding the tools are written with the look writer and applied, then driven by
// keys and the pointer as a user would, and the rendered picture measured.
#include "app/shell/EditorFixture.h"

#include "app/model/DoubleParameter.h"
#include "lookfiles/starter/StarterLooks.h"
#include "support/ImageFileFixtures.h"
#include "support/PngWriter.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/HelpPanel.h"
#include "ui/toolkit/HelpEntry.h"
#include "ui/panels/MainPanel.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "support/ToolsOf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

using namespace TestSupport;
using Platform::ScriptStep;

namespace {

namespace VK = Platform::VirtualKey;

void Step(Platform::HeadlessWindow& w, ScriptStep::Kind kind, int key = 0, const std::string& text = {}, int x = 0, int y = 0) {
    ScriptStep s;
    s.kind = kind;
    s.key = key;
    s.text = text;
    s.x = x;
    s.y = y;
    w.Inject(s);
}

struct Stats {
    double r = 0, g = 0, b = 0, spread = 0;  // channel means, and the standard deviation of green
};

// The picture as the window shows it, inset from its frame, left of the edit panel when one is shown.
Stats Measure(const HeadlessEditor& e) {
    Rect p = e.Picture();
    if (const EditPanel* edit = e.app.ActiveView()->MainPanel()->ShownEditPanel()) {
        Rect panel;
        edit->GetBounds(panel);
        edit->LocalToWindow(panel);
        p.right = std::min(p.right, panel.left);
    }
    Stats s;
    double g2 = 0;
    int n = 0;
    for (int y = p.top + 4; y < p.bottom - 4; y += 2)
        for (int x = p.left + 4; x < p.right - 4; x += 2, ++n) {
            const uint32_t v = e.PixelAt(x, y);
            s.r += v >> 16 & 255;
            s.g += v >> 8 & 255;
            s.b += v & 255;
            g2 += double(v >> 8 & 255) * (v >> 8 & 255);
        }
    s.r /= n, s.g /= n, s.b /= n;
    s.spread = std::sqrt(std::max(0.0, g2 / n - s.g * s.g));
    return s;
}

class ToolPanelsInEditor : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(e.app.InitInstance());
        ASSERT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
        ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 640 && !e.app.GetRenderThread().FrameIntake(); }));
        Settle();
    }
    void TearDown() override { e.app.ExitInstance(); }

    MainPanel& Panel() { return *e.app.ActiveView()->MainPanel(); }
    LookPane& Look() { return *Panel().GetLookPane(); }
    void Settle() { e.PumpUntil([] { return false; }, 2); }

    // A look of one tool, written by the look writer and applied; the tool then starts from the
    // values a tool from the palette has, and the given ones are edited in as a user would.
    void ApplyLook(ToolId id, std::vector<std::pair<int, double>> values = {}) {
        std::string name;
        for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>(id >> shift & 0xFF);
        std::istringstream in("[]\nlook Fixture\n  " + name + "\n");
        std::vector<StarterLook> looks;
        std::string error;
        ASSERT_TRUE(ParseStarterLooks(in, looks, error)) << error;
        ASSERT_TRUE(WriteStarterLooks(looks, dir.Path(), error)) << error;
        ASSERT_TRUE(Look().ApplyLookFile(dir / "Fixture.vu5", false, false));
        ASSERT_TRUE(e.PumpUntil([&] { return ChainOf(Look()) && ChainOf(Look())->ToolCount() == 1; }, 10));
        ToolControl* tool = ChainOf(Look())->ToolAt(0);
        ASSERT_EQ(tool->toolId, id);
        for (int i = 0; i < tool->Count(); ++i) tool->ResetParameter(i);
        for (auto [index, value] : values) dynamic_cast<DoubleParameter*>(tool->At(index))->SetValue(value);
        Settle();
    }

    void Shot(const std::string& name) {
        WritePng(std::string(SHELL_PNG_DIR) + "/" + name, e.window->Frame(), e.window->ClientWidth(), e.window->ClientHeight());
    }

    HeadlessEditor e;
    TempDir dir;
};

}  // namespace

// A look applied from a file redraws the picture at once: three stops under darken it.
TEST_F(ToolPanelsInEditor, ApplyingALookFileRedrawsThePicture) {
    const Stats before = Measure(e);
    std::istringstream in("[]\nlook Fixture\n  expo 0=-3\n");
    std::vector<StarterLook> looks;
    std::string error;
    ASSERT_TRUE(ParseStarterLooks(in, looks, error)) << error;
    ASSERT_TRUE(WriteStarterLooks(looks, dir.Path(), error)) << error;
    ASSERT_TRUE(Look().ApplyLookFile(dir / "Fixture.vu5", false, false));
    Settle();
    const Stats after = Measure(e);
    EXPECT_LT(after.g, before.g * 0.5) << before.g << " -> " << after.g;
}

// Trackball mode on lift/gamma/gain: Tab walks the focus frame down to the lift wheel, a 60-pixel move
// tints the picture, Enter ends the mode and one undo takes the whole move back.
TEST_F(ToolPanelsInEditor, LiftGammaGainFollowsTheTrackballAndOneUndoRestoresIt) {
    ApplyLook('lggn');
    const Point centre{e.window->ClientWidth() / 2, e.window->ClientHeight() / 2};
    Step(*e.window, ScriptStep::MoveTo, 0, {}, centre.x, centre.y);
    Step(*e.window, ScriptStep::Text, 0, "`");
    ASSERT_TRUE(e.PumpUntil([&] { return Panel().TrackballMode(); }, 5));
    ToolControl* tool = ToolOf(Look().SelectedTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->toolId, ToolId('lggn'));
    Settle();
    const Stats before = Measure(e);
    Shot("editor_lggn_trackball.png");
    EXPECT_TRUE(e.window->HasCapture()) << "the mode keeps the pointer's motion coming";
    const std::vector<uint32_t> framed = e.window->Frame();
    for (int i = 0; i < 3; ++i) Step(*e.window, ScriptStep::Key, VK::Tab);
    ASSERT_TRUE(e.PumpUntil([&] { return tool->trackballFocus == 3; }, 5)) << "the lift wheel's zone";
    Settle();
    Shot("editor_lggn_focus_lift.png");
    EXPECT_NE(e.window->Frame(), framed) << "the focus frame moved";
    // No button is held: the mode alone takes the motion, 60 pixels to the right.
    EXPECT_EQ(tool->ValueAsDouble(3), 1.0);
    for (int i = 1; i <= 6; ++i) Step(*e.window, ScriptStep::MoveTo, 0, {}, centre.x + 10 * i, centre.y);
    Settle();
    const Stats moved = Measure(e);
    Shot("editor_lggn_moved.png");
    EXPECT_NE(tool->ValueAsDouble(3), 1.0) << "the red lift followed the motion";
    EXPECT_GT(std::abs(moved.r / moved.b - before.r / before.b), 0.005) << "red/blue " << before.r / before.b << " -> " << moved.r / moved.b;
    Step(*e.window, ScriptStep::Key, VK::Return);
    ASSERT_TRUE(e.PumpUntil([&] { return !Panel().TrackballMode(); }, 5));
    EXPECT_FALSE(e.window->HasCapture()) << "leaving the mode lets the pointer go";
    ASSERT_GT(Panel().UndoCount(), 0);
    Step(*e.window, ScriptStep::KeyPress, VK::Control);
    Step(*e.window, ScriptStep::Key, 'Z');
    Step(*e.window, ScriptStep::KeyRelease, VK::Control);
    Settle();
    const Stats undone = Measure(e);
    Shot("editor_lggn_undone.png");
    for (int i = 3; i < 12; ++i) EXPECT_DOUBLE_EQ(tool->ValueAsDouble(i), 1.0) << i;
    EXPECT_NEAR(undone.r, before.r, 0.5);
    EXPECT_NEAR(undone.b, before.b, 0.5);
}

// Saturation 0 leaves a grey picture; with help on, the row under the pointer shows its entry.
TEST_F(ToolPanelsInEditor, SaturationZeroIsGreyAndTheRowsExplainThemselves) {
    ApplyLook('satu', {{0, 0.0}});
    const Stats grey = Measure(e);
    Shot("editor_satu_zero.png");
    EXPECT_NEAR(grey.r, grey.g, 2.0);
    EXPECT_NEAR(grey.b, grey.g, 2.0);
    double worst = 0;
    const Rect p = e.Picture();
    for (int y = p.top + 4; y < p.bottom - 4; y += 7)
        for (int x = p.left + 4; x < p.right - 4; x += 7) {
            const uint32_t v = e.PixelAt(x, y);
            const int r = v >> 16 & 255, g = v >> 8 & 255, b = v & 255;
            worst = std::max(worst, double(std::max({r, g, b}) - std::min({r, g, b})));
        }
    EXPECT_LE(worst, 3) << "every pixel grey";

    Look().ShowHelpPanel();
    Look().SelectToolAt(0);
    Settle();
    EditPanel* edit = Panel().ActiveEditPanel();
    ASSERT_NE(edit, nullptr);
    // The "Exposure Compensation:" row: the second row of the first group.
    auto* group = edit->FindById(0);
    ASSERT_NE(group, nullptr);
    Rect row{0, 16 + 17, group->GetRect().Width(), 16 + 34};
    group->LocalToWindow(row);
    Step(*e.window, ScriptStep::MoveTo, 0, {}, row.right - 30, (row.top + row.bottom) / 2);
    ASSERT_TRUE(e.PumpUntil([&] {
        const HelpEntry* entry = Look().GetHelpPanel()->Entry();
        return entry && std::string(entry->title) == "Exposure Compensation";
    }, 5));
    Settle();
    Shot("editor_satu_help_row.png");
    EXPECT_EQ(Look().GetHelpPanel()->EntryFlags(), 0);
}

// The pointer resting on a row of the edit panel, which lies over the picture: the strip shows the
// row's own help, else the tool's, never the picture's.
TEST_F(ToolPanelsInEditor, TheHelpStripOverRowsShowsTheRowsOrTheToolsHelp) {
    struct Case {
        ToolId id;
        int row;
        const char* title;
    };
    Look().ShowHelpPanel();
    for (const Case& c : {Case{'expo', 0, "Exposure Compensation"}, Case{'vign', 2, "Vignette"}, Case{'vign', 4, "Vignette"},
                          Case{'test', 0, "Tool"}}) {
        SCOPED_TRACE(c.title);
        ApplyLook(c.id);
        Look().SelectToolAt(0);
        Settle();
        EditPanel* edit = Panel().ActiveEditPanel();
        ASSERT_NE(edit, nullptr);
        const Parameter* parameter = ChainOf(Look())->ToolAt(0)->At(c.row);
        Point centre;
        ASSERT_TRUE(RowCentre(edit, parameter, centre));
        Step(*e.window, ScriptStep::MoveTo, 0, {}, centre.x, centre.y);
        EXPECT_TRUE(e.PumpUntil([&] {
            const HelpEntry* entry = Look().GetHelpPanel()->Entry();
            return entry && std::string(entry->title) == c.title;
        }, 5)) << "shown: " << (Look().GetHelpPanel()->Entry() ? Look().GetHelpPanel()->Entry()->title : "none");
        Settle();
        Shot("editor_help_row_" + std::string(c.title) + std::to_string(c.row) + ".png");
        Step(*e.window, ScriptStep::MoveTo, 0, {}, 5, 300);
    }
}

// Raising the grain amount raises the spread of a flat grey picture.
TEST_F(ToolPanelsInEditor, FilmGrainRaisesTheSpreadOfAFlatPatch) {
    const std::string flat = dir / "flat.jpg";
    WriteBytes(flat, MakeJpeg(320, 240, JpegLayout::kBaseline, [](int, int) { return Rgba{118, 118, 118, 255}; }));
    Step(*e.window, ScriptStep::KeyPress, VK::Control);
    Step(*e.window, ScriptStep::Key, 'O');
    Step(*e.window, ScriptStep::KeyRelease, VK::Control);
    Step(*e.window, ScriptStep::Text, 0, flat);
    Step(*e.window, ScriptStep::Key, VK::Return);
    ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 320 && !e.app.GetRenderThread().FrameIntake(); }, 20));
    ApplyLook('fgrn', {{1, 0.0}});
    const Stats none = Measure(e);
    ToolControl* grain = ChainOf(Look())->ToolAt(0);
    ASSERT_EQ(grain->toolId, ToolId('fgrn'));
    dynamic_cast<DoubleParameter*>(grain->At(1))->SetValue(60);
    Settle();
    const Stats grainy = Measure(e);
    Shot("editor_fgrn_60.png");
    EXPECT_LT(none.spread, 2.0);
    EXPECT_GT(grainy.spread, none.spread + 3.0) << none.spread << " -> " << grainy.spread;
}
