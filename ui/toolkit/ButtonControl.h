#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"

#include <cstdint>
#include <string>

// The push button and the on/off button: a two-frame face image (left half up, right half down)
// or a framed text label. A press sends a value-changed notice (flag 0) and a release a command
// notice; a bound parameter follows the state (step 1 down or on, 0 up or off) and moves the
// button when it is changed elsewhere. A momentary button pops up while the pointer is outside and
// sends its command only for a release inside; a toggle flips at every press and sends its command
// at every release.
class ButtonControl : public ControlPane {
public:
    // faceImage is not owned and may be null (a text button); font null is the default control font.
    ButtonControl(ControlPane* parent, const Rect& rect, ImageBuffer* faceImage, bool toggle, const BitmapFont* font);
    ~ButtonControl() override;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    void FocusGained() override;
    void FocusLost(bool flag) override;
    bool SyncFromParameters() override;

    // The creator writes the labels, usually one text into both; an empty one shows "On" / "Off".
    void SetOnLabel(const std::string& text) { onLabel_ = text; }
    void SetOffLabel(const std::string& text) { offLabel_ = text; }
    const std::string& OnLabel() const { return onLabel_; }
    const std::string& OffLabel() const { return offLabel_; }
    // Background when up, used only when its alpha byte is not 0.
    void SetFillColour(uint32_t colour) { fillColour_ = colour; }
    void SetDownColour(uint32_t colour) { downColour_ = colour; }

    bool IsDown() const { return down_; }
    // The state set from outside (undo, a look applied, a key showing the press), without notices.
    void SetDown(bool on) { down_ = on; }
    bool IsTracking() const { return tracking_; }
    bool IsToggle() const { return toggle_; }

private:
    ImageBuffer* faceImage_;
    const BitmapFont* font_;
    bool down_ = false;
    bool tracking_ = false;
    bool toggle_;
    std::string onLabel_;
    std::string offLabel_;
    uint32_t fillColour_ = 0;
    uint32_t downColour_;
};

class MomentaryButton : public ButtonControl {
public:
    MomentaryButton(ControlPane* parent, const Rect& rect, ImageBuffer* faceImage, const BitmapFont* font)
        : ButtonControl(parent, rect, faceImage, false, font) {}
};

class ToggleButton : public ButtonControl {
public:
    ToggleButton(ControlPane* parent, const Rect& rect, ImageBuffer* faceImage, const BitmapFont* font)
        : ButtonControl(parent, rect, faceImage, true, font) {}
};
