/*
 * Builds a colour editor over three linear RGB parameters: for each channel a slider and a numeric
 * scrubber, plus a swatch, a hue-saturation control and a lightness slider bound to all three.
 * Edits in HSV or HSI components read the current RGB, change it, clamp it and convert it back.
 * Every write goes through SetRGB, which stores the three values between the owner's EditBegins
 * and one ValuesChanged. SyncFromParameters asks each child to sync.
 */
#include "ui/toolkit/ColorPicker.h"

#include "app/model/ColorSliderCurve.h"
#include "app/model/DoubleParameter.h"
#include "app/model/ParameterOwner.h"
#include "core/imaging/ColorConversion.h"
#include "platform/ExceptionInfo.h"
#include "ui/toolkit/ColorSlider.h"
#include "ui/toolkit/ColorSwatch.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/HueSatControl.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/toolkit/ChildPanes.h"

#include <algorithm>
#include <vector>

namespace {

// A colour keeps at least this much value, so that its hue and saturation survive black.
constexpr double kFloor = 0.000001;

double Unit(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

const char* ColorPicker::ComponentParamName(int index) {
    static const char* const kNames[3] = {"RedParam", "GreenParam", "BlueParam"};
    return index >= 0 && index < 3 ? kNames[index] : "";
}

ColorPicker::ColorPicker(ControlPane* parent, const Rect& rect, int mode, bool fullRange, DoubleParameter* red, DoubleParameter* green,
                         DoubleParameter* blue, int colourModel)
    : ControlPane(parent, rect), mode_(mode), fullRange_(fullRange), colourModel_(colourModel), channels_{red, green, blue} {
    // Null channels are reported as the resource failure before any child is built.
    if (!red || !green || !blue) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    SetId(kId);
    const int l = 0, t = 0, r = rect.Width();
    static const char* const kLabels[3] = {"R", "G", "B"};
    static constexpr uint32_t kColours[3] = {ColorRed, ColorGreen, ColorBlue};
    for (int i = 0; i < 3; ++i) {
        const int y = t + 16 * i;
        MakeTextLabel(this, {l, y, l + 7, y + 16}, kLabels[i], 1, GetFont8_10(), 0, nullptr);
        auto* slider = NewPane<ColorSlider>(this, Rect{l + 10, y, r - 40, y + 16}, fullRange);
        AddChild(slider, true);
        slider->SetId(kSliderId + i);
        slider->SetColour(kColours[i]);
        slider->BindParameter(channels_[i]);
        slider->SyncFromParameters();
        auto* scrubber = NewPane<NumericScrubber>(this, Rect{r - 39, y, r, y + 16}, 0, nullptr, nullptr);
        AddChild(scrubber, true);
        scrubber->SetId(kScrubberId + i);
        scrubber->BindParameter(channels_[i]);
        scrubber->SyncFromParameters();
    }
    // Mode 1 is the compact layout: indented 10, with an 80-square wheel instead of 120.
    const int top = t + 50, x = mode == 1 ? l + 10 : l;
    auto bindAll = [this](ControlPane* c) {
        for (DoubleParameter* p : channels_) c->BindParameter(p);
    };
    auto* swatch = NewPane<ColorSwatch>(this, Rect{x, top, x + 52, top + 52}, fullRange);
    AddChild(swatch, true);
    swatch->SetId(kSwatchId);
    bindAll(swatch);
    swatch->BuildFace();
    swatch->SyncFromParameters();

    const Rect wheelRect = mode == 1 ? Rect{x + 67, top, x + 147, top + 80} : Rect{x + 55, top, x + 175, top + 120};
    wheel_ = NewPane<HueSatControl>(this, wheelRect, false);
    AddChild(wheel_, true);
    wheel_->SetId(kWheelId);
    bindAll(wheel_);
    wheel_->SyncFromParameters();

    // The lightness slider stands beside the wheel, inset vertically 2 pixels in mode 1 and 6
    // otherwise.
    const Rect lumRect = mode == 1 ? Rect{wheelRect.right + 3, top + 2, wheelRect.right + 20, wheelRect.bottom - 2}
                                   : Rect{wheelRect.right + 1, top + 6, wheelRect.right + 20, wheelRect.bottom - 6};
    lightness_ = NewPane<LumSlider>(this, lumRect, fullRange);
    AddChild(lightness_, true);
    lightness_->SetId(kLightnessId);
    bindAll(lightness_);
    lightness_->SyncFromParameters();
}

void ColorPicker::GetRGB(double out[3]) const {
    for (int k = 0; k < 3; ++k) channels_[k]->GetValue(out[k]);
}

void ColorPicker::GetDisplayRGB(double out[3]) const {
    ColorTriple linear, display;
    GetRGB(linear.v);
    // Converted to display gamma and clamped, so the result is in display space, not the linear
    // values stored.
    linear.ToDisplayGamma(display);
    display.Clamp();
    for (int k = 0; k < 3; ++k) out[k] = display.v[k];
}

void ColorPicker::GetComponents(double out[3]) const {
    ColorTriple rgb, c;
    GetRGB(rgb.v);
    // The components are hue, saturation, then intensity or value, according to the colour model.
    if (colourModel_ == kHsi)
        rgb.GetHSI(c);
    else
        rgb.GetHSV(c);
    for (int k = 0; k < 3; ++k) out[k] = c.v[k];
}

void ColorPicker::GetHueSat(double& hue, double& saturation) const {
    double c[3];
    GetComponents(c);
    hue = c[0];
    saturation = c[1];
}

double ColorPicker::GetLightness() const {
    double c[3];
    GetComponents(c);
    return c[2];
}

void ColorPicker::SetComponents(double c[3]) {
    // Hue is clamped, not wrapped: a relative step past red stops there.
    for (int k = 0; k < 3; ++k) c[k] = Unit(c[k]);
    c[2] = std::max(c[2], kFloor);
    // Without the full range the top is 0.99999: a value of 1.2 clamps to 1, then to 0.99999.
    if (!fullRange_) c[2] = std::min(c[2], 0.99999);
    ColorTriple in, rgb;
    for (int k = 0; k < 3; ++k) in.v[k] = c[k];
    if (colourModel_ == kHsi)
        rgb.SetFromHSI(in);
    else
        rgb.SetFromHSV(in);
    SetRGB(rgb.v);
}

void ColorPicker::SetHueSat(double hue, double saturation, bool relative) {
    double c[3];
    GetComponents(c);
    // Relative steps add to the current components: hue 0.95 plus 0.1 gives 1.05, which
    // SetComponents clamps to 1.
    c[0] = relative ? c[0] + hue : hue;
    c[1] = relative ? c[1] + saturation : saturation;
    SetComponents(c);
}

void ColorPicker::SetLightness(double value, bool relative) {
    double c[3];
    GetComponents(c);
    c[2] = relative ? c[2] + value : value;
    SetComponents(c);
}

void ColorPicker::SetComponentFromSlider(int index, double position) {
    if (index < 0 || index > 2) return;
    // Outside HSI each slider edits its own channel directly through the parameter's position
    // mapping.
    if (colourModel_ != kHsi) {
        channels_[index]->EditPosition(position);
        return;
    }
    // A full-range slider's position is converted to a linear value.
    const double x = fullRange_ ? SliderToLinearValue(position) : position;
    double v[3];
    GetRGB(v);
    // The other two channels give up what this one gains in proportion to their share, so the sum
    // (the intensity) stays where they can absorb the change.
    const int a = index == 0 ? 1 : 0, b = index == 2 ? 1 : 2;
    const double others = v[a] + v[b];
    if (others > 0) {
        // For RGB (0.2, 0.3, 0.1) with red set to 0.4: change 0.2, w 0.75, green 0.15, blue 0.05,
        // and the sum stays 0.6.
        const double w = v[a] / others, change = x - v[index];
        v[a] -= change * w;
        v[b] -= change * (1 - w);
    }
    v[index] = x;
    // Channels driven below zero, or both others at zero, end at kFloor, so the sum can change
    // then.
    for (double& c : v) c = std::max(c, kFloor);
    SetRGB(v);
}

void ColorPicker::SetRGB(const double rgb[3]) {
    ParameterOwner* owner = channels_[0]->Owner();
    // Without an owner nothing is stored.
    if (!owner) return;
    owner->EditBegins(channels_[0]);
    for (int k = 0; k < 3; ++k) channels_[k]->StoreValue(rgb[k]);
    owner->ValuesChanged(std::vector<Parameter*>(channels_, channels_ + 3));
}

bool ColorPicker::SyncFromParameters() {
    bool changed = false;
    // Every child syncs, even after one reports a change, because the call stands first in the ||.
    for (int i = 0; i < ChildCount(); ++i) changed = ChildAt(i)->SyncFromParameters() || changed;
    return changed;
}
