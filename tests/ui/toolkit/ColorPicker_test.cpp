#include "ui/toolkit/ColorPicker.h"

#include "app/model/ColorSliderCurve.h"
#include "app/model/LinearColorParameter.h"
#include "platform/ExceptionInfo.h"
#include "support/PaneHarness.h"
#include "ui/toolkit/ColorSlider.h"
#include "ui/toolkit/ColorSwatch.h"
#include "ui/toolkit/HueSatControl.h"
#include "ui/toolkit/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

// Two colours: 0..2 mapped through the colour slider's curve (full range), 3..5 plain.
class ColourPanel : public TopControlPane {
public:
    ColourPanel(int width, int height) : TopControlPane({0, 0, width, height}) { DeclareParameters(); }
    void DeclareParameters() override {
        const char* names[6] = {"RedParam", "GreenParam", "BlueParam", "Red2", "Green2", "Blue2"};
        for (int i = 0; i < 6; ++i) Add(new LinearColorParameter(this, names[i], "", 0, 999.9, 1.0, 3, 0, 0, 0, i % 3, i < 3));
    }
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF2E2E2E, 256, nullptr);
    }
    void EditBegins(Parameter* p) override {
        ++begins;
        TopControlPane::EditBegins(p);
    }
    void ValuesChanged(const std::vector<Parameter*>& ps) override {
        ++groupChanges;
        lastGroupSize = int(ps.size());
        TopControlPane::ValuesChanged(ps);
    }
    DoubleParameter* Colour(int i) { return dynamic_cast<DoubleParameter*>(At(i)); }
    void SetRGB(int first, double r, double g, double b) {
        StoreValueAt(first, r);
        StoreValueAt(first + 1, g);
        StoreValueAt(first + 2, b);
    }
    double V(int i) const { return ValueAsDouble(i); }
    int begins = 0, groupChanges = 0, lastGroupSize = 0;
};

class ColorPickerTest : public ::testing::Test {
protected:
    ColorPickerTest() : h(260, 220) {}
    ColorPicker* Add(int mode, bool fullRange, int model, const Rect& rect = {10, 10, 230, 200}) {
        const int f = fullRange ? 0 : 3;
        auto* p = new ColorPicker(&h.panel, rect, mode, fullRange, h.panel.Colour(f), h.panel.Colour(f + 1), h.panel.Colour(f + 2), model);
        h.panel.AddChild(p, true);
        return p;
    }
    PaneHarness<ColourPanel> h;
};

TEST_F(ColorPickerTest, ChildrenAreLaidOutByMode) {
    EXPECT_EQ(ColorPicker::HeightForMode(1), 150);
    EXPECT_EQ(ColorPicker::HeightForMode(0), 190);
    EXPECT_STREQ(ColorPicker::ComponentParamName(1), "GreenParam");
    EXPECT_STREQ(ColorPicker::ComponentParamName(3), "");
    struct Case {
        int mode;
        Rect slider1, scrubber2, swatch, wheel, lightness;
    };
    const Case cases[] = {
        {0, {10, 16, 180, 32}, {181, 32, 220, 48}, {0, 50, 52, 102}, {55, 50, 175, 170}, {176, 56, 195, 164}},
        {1, {10, 16, 180, 32}, {181, 32, 220, 48}, {10, 50, 62, 102}, {77, 50, 157, 130}, {160, 52, 177, 128}},
    };
    for (const Case& c : cases) {
        ColorPicker* p = Add(c.mode, true, 0);
        EXPECT_EQ(p->Id(), ColorPicker::kId);
        EXPECT_EQ(p->ChildWithId(1)->GetRect(), c.slider1);
        EXPECT_EQ(p->ChildWithId(102)->GetRect(), c.scrubber2);
        EXPECT_EQ(p->ChildWithId(103)->GetRect(), c.swatch);
        EXPECT_EQ(p->ChildWithId(104)->GetRect(), c.wheel);
        EXPECT_EQ(p->ChildWithId(105)->GetRect(), c.lightness);
        h.panel.DeleteChild(p);
    }
    EXPECT_THROW(ColorPicker(nullptr, {0, 0, 220, 190}, 0, true, h.panel.Colour(0), nullptr, h.panel.Colour(2), 0), App::ExceptionInfo);
}

TEST_F(ColorPickerTest, HsiChannelEditKeepsTheIntensityAndEditsAreOneGroupChange) {
    ColorPicker* p = Add(0, false, ColorPicker::kHsi);
    h.panel.SetRGB(3, 0.2, 0.3, 0.1);
    const int begins = h.panel.begins, groups = h.panel.groupChanges;
    p->SetComponentFromSlider(0, 0.5);
    EXPECT_NEAR(h.panel.V(3), 0.5, 1e-12);
    EXPECT_NEAR(h.panel.V(4), 0.075, 1e-12);
    EXPECT_NEAR(h.panel.V(5), 0.025, 1e-12);
    EXPECT_EQ(h.panel.begins, begins + 1);
    EXPECT_EQ(h.panel.groupChanges, groups + 1);
    EXPECT_EQ(h.panel.lastGroupSize, 3);
    // When the others hold nothing only the channel changes, and nothing drops below the floor.
    h.panel.SetRGB(3, 0, 0, 0.3);
    p->SetComponentFromSlider(2, 0.4);
    EXPECT_NEAR(h.panel.V(3), 0.000001, 1e-12);
    EXPECT_NEAR(h.panel.V(4), 0.000001, 1e-12);
    EXPECT_NEAR(h.panel.V(5), 0.4, 1e-12);
}

TEST_F(ColorPickerTest, HsvSliderPositionsGoThroughTheColourCurve) {
    ColorPicker* p = Add(0, true, ColorPicker::kHsv);
    auto* green = dynamic_cast<ColorSlider*>(p->ChildWithId(1));
    ASSERT_NE(green, nullptr);
    struct Case {
        double position, value;
    };
    const Case cases[] = {{0, 0}, {0.5, 0.375}, {7 / 11.0, 1.0}, {1, 999.9}};
    for (const Case& c : cases) {
        green->SetPosition(c.position);
        EXPECT_NEAR(h.panel.V(1), c.value, 1e-9) << c.position;
    }
    // A slider outside a picker writes its own parameter.
    ColorSlider lone(nullptr, {0, 0, 100, 16}, true);
    lone.BindParameter(h.panel.At(2));
    lone.SetPosition(0.5);
    EXPECT_NEAR(h.panel.V(2), 0.375, 1e-9);
}

TEST_F(ColorPickerTest, LightnessFloorKeepsHueAndSaturationWorking) {
    ColorPicker* p = Add(0, false, ColorPicker::kHsv);
    h.panel.SetRGB(3, 0.5, 0.5, 0.5);
    p->SetLightness(0, false);
    EXPECT_NEAR(p->GetLightness(), 0.000001, 1e-12);
    EXPECT_GT(h.panel.V(3), 0);
    p->SetHueSat(0, 1, false);  // pure red at the same tiny value
    EXPECT_GT(h.panel.V(3), 0);
    EXPECT_DOUBLE_EQ(h.panel.V(4), 0);
    double hue, sat;
    p->GetHueSat(hue, sat);
    EXPECT_NEAR(sat, 1, 1e-9);
    // Relative edits clamp the hue rather than wrapping it.
    p->SetHueSat(0.9, 1, false);
    p->SetHueSat(0.3, 0, true);  // 1.2 stops at 1, which is red again; wrapping would give 0.2
    p->GetHueSat(hue, sat);
    EXPECT_NEAR(std::min(hue, 1 - hue), 0, 1e-6);
}

TEST_F(ColorPickerTest, EditsWithoutAnOwnerDoNothing) {
    LinearColorParameter r(nullptr, "RedParam", "", 0, 999.9, 0.3, 3, 0, 0, 0, 0, false);
    LinearColorParameter g(nullptr, "GreenParam", "", 0, 999.9, 0.3, 3, 0, 0, 0, 1, false);
    LinearColorParameter b(nullptr, "BlueParam", "", 0, 999.9, 0.3, 3, 0, 0, 0, 2, false);
    ColorPicker p(nullptr, {0, 0, 220, 190}, 0, false, &r, &g, &b, 0);
    const double rgb[3] = {0.9, 0.1, 0.1};
    p.SetRGB(rgb);
    p.SetHueSat(0.5, 0.5, false);
    double out[3];
    p.GetRGB(out);
    EXPECT_DOUBLE_EQ(out[0], 0.3);
    EXPECT_DOUBLE_EQ(out[2], 0.3);
}

TEST(HueSatControlMapping, PolarAndXYAreInverseWithRedAt120Degrees) {
    struct Case {
        double x, y, hue, radius;
    };
    const double s3 = std::sqrt(3.0) / 2;
    const Case cases[] = {
        {-0.5, s3, 0, 1},                       // red
        {1, 0, 2 / 3.0, 1},                     // blue at three o'clock
        {0, 1, 11 / 12.0, 1},
        {0.5 * 0.4, -s3 * 0.4, 0.5, 0.4},       // cyan opposite red
        {1, 1, 0.125 - 1 / 3.0 + 1, std::sqrt(2.0)},  // a corner of the square: radius beyond 1
    };
    for (const Case& c : cases) {
        double hue, radius, x, y;
        HueSatControl::PolarFromXY(c.x, c.y, hue, radius);
        EXPECT_NEAR(hue, c.hue, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(radius, c.radius, 1e-12);
        HueSatControl::XYFromPolar(hue, radius, x, y);
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

// The wheel of a full-layout picker at (10, 10): 120 x 120 at window (65, 60), centre (125, 120), reach 58.
TEST_F(ColorPickerTest, WheelClicksSetHueAndSaturationAndCtrlClickResets) {
    ColorPicker* p = Add(0, false, ColorPicker::kHsv);
    h.panel.SetRGB(3, 0.5, 0.5, 0.5);
    h.Play({Step(S::Wait, 60)});
    struct Case {
        Point at;
        double hue, saturation;
    };
    const Case cases[] = {
        {{125 + 29, 120}, 2 / 3.0, std::pow(0.5, 2.7)},  // half way out toward blue
        {{184, 60}, 0.125 - 1 / 3.0 + 1, 1},             // the square's corner: radius sqrt 2, clamped
        {{125 - 58, 120}, 1 / 6.0, 1},                   // the rim at nine o'clock: yellow
    };
    for (const Case& c : cases) {
        h.Play({Step(S::MoveTo, c.at.x, c.at.y), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
        double hue, sat;
        p->GetHueSat(hue, sat);
        EXPECT_NEAR(hue, c.hue, 2e-3) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(sat, c.saturation, 2e-3);
        EXPECT_NEAR(p->GetLightness(), 0.5 / 999.9, 1e-9);  // the value stays
        EXPECT_NEAR(p->Wheel()->Radius(), std::pow(sat, 1 / 2.7), 1e-3);
    }
    h.Play({Step(S::KeyPress, Platform::VirtualKey::Control), Step(S::MoveTo, 100, 100), Step(S::Press), Step(S::Release),
            Step(S::KeyRelease, Platform::VirtualKey::Control), Step(S::Wait, 30)});
    for (int i = 3; i < 6; ++i) EXPECT_DOUBLE_EQ(h.panel.V(i), 1.0);
}

TEST_F(ColorPickerTest, LightnessSliderFollowsTheValueThroughTheCurve) {
    ColorPicker* p = Add(0, true, ColorPicker::kHsv);
    LumSlider* lum = p->LightnessSlider();
    // White at 1.0 sits at 7/11 on the full-range curve; its face colour is white.
    EXPECT_NEAR(lum->Position(), 7 / 11.0, 1e-3);
    EXPECT_EQ(lum->FaceColour(), ColorWhite);
    lum->SetPosition(LinearValueToSlider(2.0));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(h.panel.V(i), 2.0, 1e-9);
    h.panel.SetRGB(0, 0.8, 0.4, 0.2);
    EXPECT_TRUE(lum->SyncFromParameters());
    EXPECT_NEAR(lum->Position(), LinearValueToSlider(0.8), 1e-9);
    EXPECT_EQ(lum->FaceColour(), 0xFFFFBA88u);  // the display colour at full value
    // Ctrl-click brings the brightest channel back to the white level, not to the 999.9 ceiling.
    lum->ResetToDefault();
    EXPECT_NEAR(h.panel.V(0), 1.0, 1e-6);
    EXPECT_NEAR(h.panel.V(1), 0.5, 1e-6);
}

// The lightness slider is bound to red first; its drag used to continue from red's position after the
// first step, so the colour jumped toward red's level.
TEST_F(ColorPickerTest, LightnessDragStepsFromTheLightness) {
    ColorPicker* p = Add(0, false, ColorPicker::kHsv);
    h.panel.SetRGB(3, 0.2, 0.8, 0.1);
    h.Play({Step(S::Wait, 60)});
    LumSlider* lum = p->LightnessSlider();
    ASSERT_NEAR(lum->Position(), 0.8, 1e-9);
    // The thumb at 0.8 of the 108-pixel track: window (195, 90); fine step 108 / 50000.
    h.Play({Step(S::MoveTo, 195, 90), Step(S::Press), Step(S::MoveTo, 195, 85), Step(S::MoveTo, 195, 80), Step(S::Release),
            Step(S::Wait, 30)});
    EXPECT_NEAR(h.panel.V(4), 0.8 + 10 * 108 / 50000.0, 1e-6);
    EXPECT_NEAR(h.panel.V(3) / h.panel.V(4), 0.25, 1e-6);  // the hue stays
    EXPECT_NEAR(lum->Position(), h.panel.V(4), 1e-9);
}

TEST_F(ColorPickerTest, SwatchAndSliderFacesShowTheColour) {
    ColorPicker* p = Add(0, true, ColorPicker::kHsv);
    auto* swatch = dynamic_cast<ColorSwatch*>(p->ChildWithId(ColorPicker::kSwatchId));
    h.panel.SetRGB(0, 1.00005, 1, 1);
    EXPECT_FALSE(swatch->SyncFromParameters());  // below a ten-thousandth
    h.panel.SetRGB(0, 0.25, 0.5, 1.0);
    EXPECT_TRUE(swatch->SyncFromParameters());
    EXPECT_DOUBLE_EQ(swatch->Colour()[0], 0.25);
    // The middle shows the display colour; the full-range rim fades to black; the corners are clear.
    const ImageBuffer& face = swatch->Face();
    EXPECT_EQ(face.PixelAt(26, 26), 0xFF88BAFFu);
    EXPECT_LT(face.PixelAt(26, 2) & 0xFF, 0x30u);
    EXPECT_EQ(face.PixelAt(0, 0) >> 24, 0u);

    // A plain red slider runs from black to red; a full-range one ends in white.
    ColorSlider plain(nullptr, {0, 0, 100, 16}, false), full(nullptr, {0, 0, 100, 16}, true);
    plain.SetColour(ColorRed);
    full.SetColour(ColorRed);
    EXPECT_EQ(plain.Face().Height(), 8);
    EXPECT_EQ(plain.Face().PixelAt(0, 4), 0xFF000000u);
    EXPECT_EQ(plain.Face().PixelAt(99, 4), 0xFFFF0000u);
    EXPECT_EQ(full.Face().PixelAt(99, 4), ColorWhite);
    // Column 62 lies just below value 1.0 on the curve (7/11 of the way): red only.
    EXPECT_EQ(full.Face().PixelAt(62, 4) & 0xFF00FFFFu, 0xFF000000u);
}

}  // namespace

namespace {

TEST_F(ColorPickerTest, WheelDragsRelativelyFromTheMarkerWithThePointerHidden) {
    ColorPicker* p = Add(0, false, ColorPicker::kHsv);
    h.panel.SetRGB(3, 0.5, 0.5, 0.5);
    h.Play({Step(S::Wait, 60)});
    HueSatControl* wheel = p->Wheel();
    ASSERT_EQ(wheel->MarkerPoint(), (Point{60, 60}));
    EXPECT_DOUBLE_EQ(wheel->DragStep(), 120 / 30000.0);
    // Grab the marker in the centre and move right twice by 10: the marker moves 0.04 of the reach each time.
    h.Play({Step(S::MoveTo, 126, 121), Step(S::Press), Step(S::MoveTo, 136, 121), Step(S::Wait, 20)});
    EXPECT_FALSE(h.window.CursorShown());
    double hue, sat;
    p->GetHueSat(hue, sat);
    EXPECT_NEAR(hue, 2 / 3.0, 1e-6);
    EXPECT_NEAR(sat, std::pow(0.04, 2.7), 1e-6);
    h.Play({Step(S::MoveTo, 146, 121), Step(S::Wait, 20)});
    p->GetHueSat(hue, sat);
    EXPECT_NEAR(sat, std::pow(0.08, 2.7), 1e-5);
    EXPECT_NEAR(wheel->Radius(), 0.08, 1e-3);
    h.Play({Step(S::Release), Step(S::Wait, 20)});
    EXPECT_TRUE(h.window.CursorShown());
    const Point m = wheel->MarkerPoint();
    EXPECT_EQ(h.Cursor(), (Point{65 + m.x, 60 + m.y}));
    // The crosshair over the disc, none with Ctrl or off the disc.
    ModifierKeys none, ctrl;
    ctrl.control = 1;
    EXPECT_EQ(wheel->MouseHover(nullptr, 60, 60, none), HueSatControl::kCrosshairCursor);
    EXPECT_EQ(wheel->MouseHover(nullptr, 60, 60, ctrl), 0);
    EXPECT_EQ(wheel->MouseHover(nullptr, 2, 2, none), 0);
}

}  // namespace

namespace {

// Any channel's change, from anywhere, reaches every part of the picker on the next timer pass.
TEST_F(ColorPickerTest, AChangeOfOneChannelRefreshesEveryPartOnTheTimerPass) {
    ColorPicker* p = Add(0, false, ColorPicker::kHsv);
    h.Play({Step(S::Wait, 60)});
    auto* swatch = dynamic_cast<ColorSwatch*>(p->ChildWithId(ColorPicker::kSwatchId));
    auto* blueSlider = dynamic_cast<ColorSlider*>(p->ChildWithId(2));
    h.panel.StoreValueAt(5, 0.25);  // blue only, silently: the changed flag is what the pass sees
    h.Play({Step(S::Wait, 60)});
    EXPECT_DOUBLE_EQ(swatch->Colour()[2], 0.25);
    EXPECT_NEAR(blueSlider->Position(), 0.25, 1e-9);
    EXPECT_NEAR(p->Wheel()->Hue(), 1 / 6.0, 1e-3);  // white less blue is yellow
    EXPECT_NEAR(p->Wheel()->Radius(), std::pow(0.75, 1 / 2.7), 1e-3);
    // The swatch on screen shows it: window (36, 86) is the disc's middle.
    EXPECT_EQ(h.Pixel(36, 86) & 0xFFFFFF, 0xFFFF88u);
}

}  // namespace
