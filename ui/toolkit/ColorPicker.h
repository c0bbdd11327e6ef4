#pragma once
#include "ui/toolkit/ControlPane.h"

#include <cstdint>

class DoubleParameter;
class HueSatControl;
class LumSlider;

// The colour control of tools that take a colour: three channel rows (label, slider, scrubber), a
// swatch, a hue/saturation wheel and a lightness slider, all bound to the tool's three colour
// parameters. Hue, saturation and lightness are taken in the picker's colour model (HSI or HSV);
// every edit goes through the red parameter's owner as one change of all three values.
class ColorPicker : public ControlPane {
public:
    static constexpr uint32_t kId = 'rgbP';
    enum ChildId { kSliderId = 0, kScrubberId = 100, kSwatchId = 103, kWheelId = 104, kLightnessId = 105 };
    enum Model { kHsv = 0, kHsi = 1 };

    // mode 1 is the compact layout; a null parameter throws App::ExceptionInfo {14}.
    ColorPicker(ControlPane* parent, const Rect& rect, int mode, bool fullRange, DoubleParameter* red, DoubleParameter* green,
                DoubleParameter* blue, int colourModel);

    static int HeightForMode(int mode) { return mode == 1 ? 150 : 190; }
    // "RedParam", "GreenParam", "BlueParam"; empty for any other index.
    static const char* ComponentParamName(int index);

    void GetRGB(double out[3]) const;
    void GetDisplayRGB(double out[3]) const;
    void GetHueSat(double& hue, double& saturation) const;
    double GetLightness() const;
    void SetHueSat(double hue, double saturation, bool relative);
    void SetLightness(double value, bool relative);
    void SetComponentFromSlider(int index, double position);
    void SetRGB(const double rgb[3]);
    bool SyncFromParameters() override;

    int Mode() const { return mode_; }
    bool FullRange() const { return fullRange_; }
    int ColourModel() const { return colourModel_; }
    HueSatControl* Wheel() const { return wheel_; }
    LumSlider* LightnessSlider() const { return lightness_; }

private:
    void GetComponents(double out[3]) const;
    void SetComponents(double hsl[3]);

    int mode_;
    bool fullRange_;
    int colourModel_;
    HueSatControl* wheel_ = nullptr;
    LumSlider* lightness_ = nullptr;
    DoubleParameter* channels_[3];
};
