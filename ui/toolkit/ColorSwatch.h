#pragma once
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/ImageBuffer.h"

class ColorPicker;

// The picker's colour disc. With full range its rim darkens to black, which shows the hue of a colour
// too bright to show in the middle. Works only as a child of a ColorPicker.
class ColorSwatch : public ControlPane {
public:
    ColorSwatch(ControlPane* parent, const Rect& rect, bool fullRange);

    void BuildFace();
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool SyncFromParameters() override;

    const double* Colour() const { return colour_; }
    const ImageBuffer& Face() const { return face_; }

private:
    ColorPicker* Picker() const;

    bool fullRange_;
    ImageBuffer face_;
    double colour_[3] = {1.0, 1.0, 1.0};
};
