// One of each value control in a pane, drawn headless through the window host with a menu open and
// a field being edited, and saved as toolkit_controls.png beside the test program in the build folder.
#include "support/ControlPanel.h"
#include "support/PngWriter.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PopupTextMenu.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Slider.h"
#include "ui/toolkit/TabControl.h"
#include "ui/toolkit/TextEditor.h"
#include "ui/toolkit/TextPanel.h"
#include "ui/toolkit/TitledControls.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

// The window size is also the right edge the opened menu is expected to be pushed back to.
constexpr int kWidth = 480;
constexpr int kHeight = 300;

// A tall striped content for the scroll pane, so its position shows.
class Stripes : public ControlPane {
public:
    using ControlPane::ControlPane;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        for (int y = clip.top; y < clip.bottom; ++y) {
            // Stripes are 20 rows high, so scrolling by 60 shifts the view by three stripes.
            const uint32_t colour = (y / 20) % 2 ? 0xFF3A5A8Au : 0xFF6A8ABAu;
            buffer.FillRect(offset.x, offset.y + y - clip.top, offset.x + clip.Width(), offset.y + y - clip.top + 1, colour, 256, nullptr);
        }
    }
};

TEST(ControlsDemo, OneOfEachControlDrawnHeadless) {
    ControlHarness h(kWidth, kHeight);
    ControlPanel& panel = h.panel;

    auto* tabs = new TabControl(&panel, {10, 8, 250, 30}, nullptr);
    for (const char* t : {"Input", "Look", "Output"}) tabs->AddTab(t, nullptr);
    // The page parameter is set to step 1 later, which the tabs are expected to show as their
    // selected index.
    tabs->BindParameter(panel.At(ControlPanel::kPage));
    panel.AddChild(tabs, true);

    auto* popup = new PopupTextMenu(&panel, {330, 8, 440, 26}, nullptr, nullptr);
    popup->BindParameter(panel.At(ControlPanel::kMode));
    panel.AddChild(popup, true);

    auto* scrubber = new NumericScrubber(&panel, {140, 44, 220, 62}, 0, nullptr, nullptr);
    // The scrubber, the numeric popup and both sliders share Gain, so setting it to 3.25 reaches
    // all four, and the scrubber shows "+3.25".
    scrubber->BindParameter(panel.At(ControlPanel::kGain));
    panel.AddChild(scrubber, true);

    const char* const aspects[] = {"Square Pixels (1.0)", "Wide (1.5)"};
    const double aspectValues[] = {1.0, 1.5};
    // The count 2 matches the two labels and two values.
    auto* numericPopup = new NumericPopup(&panel, {230, 44, 300, 62}, 0, 2, aspects, aspectValues, nullptr, nullptr);
    numericPopup->BindParameter(panel.At(ControlPanel::kGain));
    panel.AddChild(numericPopup, true);

    auto* slider = new Slider(&panel, {10, 76, 250, 90});
    slider->BindParameter(panel.At(ControlPanel::kGain));
    panel.AddChild(slider, true);
    // This slider is 14 wide and 100 tall.
    auto* upright = new Slider(&panel, {260, 76, 274, 176});
    upright->BindParameter(panel.At(ControlPanel::kGain));
    panel.AddChild(upright, true);

    auto* idle = new TextEditor(&panel, {10, 100, 120, 118}, nullptr, true, 0);
    idle->SetTitle("Warm Evening");
    panel.AddChild(idle, true);
    // Only this editor is focused later, and its field should draw white at (245, 101).
    auto* editing = new TextEditor(&panel, {130, 100, 250, 118}, nullptr, false, 0);
    editing->SetTitle("Cool Morning");
    panel.AddChild(editing, true);

    // These helpers bind by name; the toggle and the checkbox share Flag.
    MakeTitledScrubber(&panel, {10, 130, 160, 148}, 50, 0, "Zoom:", 'zoom', &panel, "Gain", nullptr, nullptr, nullptr);
    MakeTitledToggle(&panel, {10, 152, 110, 172}, 38, "Help:", 'help', &panel, "Flag", nullptr);
    MakeTitledPopup(&panel, {10, 178, 250, 196}, 100, "Method:", 'meth', &panel, "Mode", nullptr, nullptr);
    MakeTitledCheckbox(&panel, {120, 154, 250, 171}, 12, "Graphs", 'grph', &panel, "Flag", nullptr);

    auto* scroll = new ScrollPane(&panel, {290, 76, 470, 196}, 14, 14, 0xFF000000, false);
    scroll->AddContent(new Stripes(scroll->GetViewPane(), {0, 0, 300, 400}));
    panel.AddChild(scroll, true);
    scroll->LayoutChildren();
    // The scroll pane is laid out before the scroll position is set.
    scroll->SetScrollY(60);

    auto* text = new TextPanel(&panel, {10, 210, 470, 211}, nullptr, nullptr);
    // The text holds one explicit line break, and the panel is expected to wrap it into three
    // lines.
    text->WrapText("A look is an ordered chain of grading tools between an input and an output tool. Drag a tool to "
                   "reorder the chain; double-click a value to type it.\nThe last line starts after a line break.",
                   false);
    panel.AddChild(text, true);
    for (ControlPane* p : {static_cast<ControlPane*>(tabs), static_cast<ControlPane*>(popup), static_cast<ControlPane*>(scrubber),
                           static_cast<ControlPane*>(numericPopup), static_cast<ControlPane*>(slider), static_cast<ControlPane*>(upright)})
        p->SyncFromParameters();

    panel.SetValueByName("Gain", 3.25);
    panel.SetStepAt(ControlPanel::kPage, 1);
    // (380, 16) falls inside the popup's rect (330–440, 8–26), so the press and release open its
    // menu.
    h.Play({Step(S::Wait, 60), Step(S::MoveTo, 380, 16), Step(S::Press), Step(S::Release), Step(S::Wait, 40)});
    ASSERT_EQ(panel.ActivePopup(), popup->Menu());
    EXPECT_EQ(popup->Menu()->GetRect().right, kWidth);  // pushed back inside the window
    panel.SetFocusControl(editing, true);
    // The arrow keys go to the editor focused just above.
    h.Play({Step(S::Key, Platform::VirtualKey::Right), Step(S::Key, Platform::VirtualKey::Left), Step(S::Wait, 60)});

    EXPECT_EQ(tabs->SelectedIndex(), 1);
    EXPECT_EQ(scrubber->Entry().text, "+3.25");
    EXPECT_EQ(h.Pixel(245, 101), ColorWhite);  // the edited field
    EXPECT_EQ(text->LineCount(), 3);

    const std::filesystem::path png = std::filesystem::path(DEMO_PNG_DIR) / "toolkit_controls.png";
    // The frame is saved while the menu is open and the field is being edited.
    ASSERT_TRUE(WritePng(png.string(), h.window.Frame(), kWidth, kHeight)) << png;
}

}  // namespace
