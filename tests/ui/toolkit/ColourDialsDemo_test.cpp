// The colour, dial, curve and camera controls drawn headless and saved beside the test program in the
// build folder: toolkit_colour_dials.png and toolkit_camera.png.
#include "app/model/LinearColorParameter.h"
#include "support/PaneHarness.h"
#include "support/PngWriter.h"
#include "ui/toolkit/AngleControl.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/ColorSquare.h"
#include "ui/toolkit/CurveMaker.h"
#include "ui/toolkit/Palette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

class DemoPanel : public TopControlPane {
public:
    // The indices follow the order in which DeclareParameters adds parameters: six colour
    // parameters at 0–5, with a triplet starting at each of kColour and kColour2; Warm and Tint at
    // 6 and 7 for the square; Angle at 8; and C0–C35 at 9 through 44 for the curve.
    enum { kColour = 0, kColour2 = 3, kSquare = 6, kAngle = 8, kCurve = 9 };
    // Parameters are declared in the constructor, so the test can store values by index as soon as
    // the harness has built the panel.
    DemoPanel(int width, int height) : TopControlPane({0, 0, width, height}) { DeclareParameters(); }
    void DeclareParameters() override {
        const char* names[6] = {"RedParam", "GreenParam", "BlueParam", "Red2", "Green2", "Blue2"};
        // The last two arguments run 0, 1, 2, 0, 1, 2 from i % 3, and are true only for the first
        // triplet from i < 3.
        for (int i = 0; i < 6; ++i) Add(new LinearColorParameter(this, names[i], "", 0, 999.9, 1.0, 3, 0, 0, 0, i % 3, i < 3));
        Add(new DoubleParameter(this, "Warm", "", -2, 2, 0, 3, 0, 0, 0));
        Add(new DoubleParameter(this, "Tint", "", -2, 2, 0, 3, 0, 0, 0));
        Add(new DoubleParameter(this, "Angle", "", -180, 180, 0, 2, 0, 0, 0));
        for (int i = 0; i < 36; ++i) Add(new DoubleParameter(this, std::string("C").append(std::to_string(i)).c_str(), "", -1, 1, 0, 3, 0, 0, 0));
    }
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        // Fills the whole clip with one dark grey, giving the controls a flat ground.
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF2E2E2E, 256, nullptr);
    }
    // The dynamic_cast yields null when the parameter at i is not a DoubleParameter.
    DoubleParameter* D(int i) { return dynamic_cast<DoubleParameter*>(At(i)); }
};

// Stripes under the camera panel, so its half cover shows.
class StripedPanel : public TopControlPane {
public:
    StripedPanel(int width, int height) : TopControlPane({0, 0, width, height}) {}
    void DeclareParameters() override {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        for (int y = clip.top; y < clip.bottom; ++y) {
            // Bands are 24 rows high: rows 0–23 get 0xFF3A6A9A, rows 24–47 get 0xFF8A6A3A, and so
            // on.
            const uint32_t colour = (y / 24) % 2 ? 0xFF8A6A3Au : 0xFF3A6A9Au;
            buffer.FillRect(offset.x, offset.y + y - clip.top, offset.x + clip.Width(), offset.y + y - clip.top + 1, colour, 256, nullptr);
        }
    }
};

class LensOnly : public BigCamera::DropHost {
public:
    // Accepts only category 2, so the camera's drop tracking has exactly one kind of target to
    // light.
    bool AcceptsCategory(ControlPane*, int category) override { return category == 2; }
    int CurrentCategory() override { return -1; }
};

TEST(ColourDialsDemo, PickersSquareDialAndCurvesDrawnHeadless) {
    PaneHarness<DemoPanel> h(700, 420);
    DemoPanel& panel = h.panel;
    // Red 2.5 lies inside the declared 0–999.9 range but above 1, which makes the first picker
    // overbright.
    panel.StoreValueAt(0, 2.5);
    panel.StoreValueAt(1, 0.6);
    panel.StoreValueAt(2, 0.2);
    panel.StoreValueAt(3, 0.2);
    panel.StoreValueAt(4, 0.45);
    panel.StoreValueAt(5, 0.9);
    // The square uses Warm (6) and Tint (7), bound in that order below.
    panel.StoreValueAt(DemoPanel::kSquare, 0.8);
    panel.StoreValueAt(DemoPanel::kSquare + 1, 0.6);
    panel.StoreValueAt(DemoPanel::kAngle, 30);
    // A lifted master, a red S-curve and a pulled-down blue.
    for (auto [i, v] : std::initializer_list<std::pair<int, double>>{{4, 0.1}, {6, 0.05}, {9, 0.5}, {13, -0.3}, {17, 0.3}, {35, -0.4}})
        panel.StoreValueAt(DemoPanel::kCurve + i, v);

    auto* full = new ColorPicker(&panel, {10, 10, 230, 200}, 0, true, panel.D(0), panel.D(1), panel.D(2), ColorPicker::kHsv);
    panel.AddChild(full, true);
    auto* compact = new ColorPicker(&panel, {10, 220, 230, 370}, 1, false, panel.D(3), panel.D(4), panel.D(5), ColorPicker::kHsi);
    panel.AddChild(compact, true);

    auto* square = new ColorSquare(&panel, {250, 10, 360, 120});
    square->BindParameter(panel.At(DemoPanel::kSquare));
    square->BindParameter(panel.At(DemoPanel::kSquare + 1));
    panel.AddChild(square, true);

    auto* dial = new AngleControl(&panel, {270, 150, 330, 210});
    dial->BindParameter(panel.At(DemoPanel::kAngle));
    panel.AddChild(dial, true);
    auto* disabled = new AngleControl(&panel, {270, 230, 330, 290});
    disabled->BindParameter(panel.At(DemoPanel::kAngle));
    disabled->SetEnabled(false);
    panel.AddChild(disabled, true);

    auto* curve = new CurveMaker(&panel, {400, 10, 690, 204});
    for (int i = 0; i < 36; ++i) curve->BindParameter(panel.At(DemoPanel::kCurve + i));
    // The curve always shows channel 1.
    curve->SetChannelSource([] { return 1; });
    panel.AddChild(curve, true);
    // The values were stored before these controls were bound, so each one reads them once here
    // before the first frame.
    for (ControlPane* p : {static_cast<ControlPane*>(square), static_cast<ControlPane*>(dial), static_cast<ControlPane*>(disabled),
                           static_cast<ControlPane*>(curve)})
        p->SyncFromParameters();

    // Hold the dial's needle pressed while the picture is taken.
    h.Play({Step(S::Wait, 60), Step(S::MoveTo, 320, 180), Step(S::Press), Step(S::Wait, 30)});
    // (320, 180) lies inside the dial's rect (270–330, 150–210), so the press is taken as a
    // press-drag on it.
    EXPECT_EQ(dial->DragMode(), ControlPane::kPressDrag);

    // The swatch of the overbright picker is orange in the middle; the dial's needle points at 0 now.
    EXPECT_EQ(h.Pixel(10 + 26, 10 + 76) & 0xFFFFFF, 0xFFCA7Bu);
    // The dial's centre is (300, 180), and the press lies straight to its right, so the bound
    // Angle moves from 30 to 0.
    EXPECT_NEAR(panel.ValueAsDouble(DemoPanel::kAngle), 0, 1e-9);
    const std::filesystem::path png = std::filesystem::path(DEMO_PNG_DIR) / "toolkit_colour_dials.png";
    // The frame is saved before the release so the picture shows the needle held.
    ASSERT_TRUE(WritePng(png.string(), h.window.Frame(), h.width, h.height)) << png;
    h.Play({Step(S::Release)});
}

TEST(ColourDialsDemo, CameraPanelWithTheLensLit) {
    PaneHarness<StripedPanel> h(720, 480);
    auto* camera = new BigCamera(&h.panel, {0, 0, 720, 480});
    h.panel.AddChild(camera, true);
    LensOnly host;
    camera->SetDropHost(&host);
    // The pointer is placed first, because the drop is tracked at (270, 258).
    h.Play({Step(S::MoveTo, 270, 258)});
    // TrackDrop is called inside a window context attached to the panel, then the context is
    // detached.
    WindowContext context(&h.window);
    h.panel.AttachWindowContext(&context);
    EXPECT_TRUE(camera->TrackDrop(nullptr));
    h.panel.DetachWindowContext();
    // A repaint and a wait bring the lit state into the frame before it is saved.
    camera->Repaint();
    h.Play({Step(S::Wait, 60)});
    const std::filesystem::path png = std::filesystem::path(DEMO_PNG_DIR) / "toolkit_camera.png";
    ASSERT_TRUE(WritePng(png.string(), h.window.Frame(), h.width, h.height)) << png;
}

}  // namespace
