#pragma once
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Slider.h"

#include <cstdint>

class ColorPicker;

// A channel slider of the colour picker: its face ramps from black to the slider's colour (and, with
// full range, on to white over the overbright part of the colour slider's curve). Inside a picker its
// position goes to the picker, which sets the channel by the picker's colour model.
class ColorSlider : public Slider {
public:
    ColorSlider(ControlPane* parent, const Rect& rect, bool fullRange);

    // Rebuilds the face in that colour (0xAARRGGBB).
    virtual void SetColour(uint32_t colour);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void SetPosition(double t) override;

    bool FullRange() const { return fullRange_; }
    uint32_t FaceColour() const { return faceColour_; }
    const ImageBuffer& Face() const { return face_; }

protected:
    ColorPicker* Picker() const;
    void DrawThumb(ImageBuffer& buffer, const Rect& bounds, const Rect& area, double radius, int opacity);

    bool fullRange_;
    ImageBuffer face_;
    uint32_t faceColour_ = 0;
};

// The picker's lightness slider (vertical): the third component of the colour in the picker's model,
// over a ramp from the colour at full value down to black.
class LumSlider : public ColorSlider {
public:
    LumSlider(ControlPane* parent, const Rect& rect, bool fullRange);

    void SetColour(uint32_t colour) override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool SyncFromParameters() override;
    void SetPosition(double t) override;
    void ResetToDefault() override;

    // The position the picker's lightness stands at now.
    double LightnessPosition() const;

protected:
    void ApplyPosition(double t) override;
};
