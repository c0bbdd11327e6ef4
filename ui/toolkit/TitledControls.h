#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/TextLabel.h"

#include <cstdint>

class ParameterOwner;

// A caption and one value control as one pane; the value control is child 0. The classes exist so
// that a composite can be told apart by its class.
class TitledScrubber : public ControlPane {
public:
    using ControlPane::ControlPane;
};

class TitledPopup : public ControlPane {
public:
    using ControlPane::ControlPane;
};

class TitledToggle : public ControlPane {
public:
    TitledToggle(ControlPane* parent, const Rect& rect, int toggleWidth, const char* caption, uint32_t id, ParameterOwner* owner,
                 const char* parameterName, const BitmapFont* captionFont);
};

class TitledCheckbox : public ControlPane {
public:
    // A toggle drawn as a square box: gold inside when on, dark grey when off.
    class Checkbox : public ButtonControl {
    public:
        Checkbox(ControlPane* parent, const Rect& rect) : ButtonControl(parent, rect, nullptr, true, nullptr) {}
        void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    };

    TitledCheckbox(ControlPane* parent, const Rect& rect, int boxSize, const char* caption, uint32_t id, ParameterOwner* owner,
                   const char* parameterName, const BitmapFont* captionFont);
};

// Each factory lays out caption and control in rect, gives the control its id, binds it to the
// owner's parameter of that name when there is one, and adds the composite to parent on top.
ControlPane* MakeTitledScrubber(ControlPane* parent, const Rect& rect, int scrubberWidth, int scrubberStyle, const char* caption,
                                uint32_t id, ParameterOwner* owner, const char* parameterName, const BitmapFont* captionFont,
                                const BitmapFont* scrubberFont, const BitmapFont* secondScrubberFont);
ControlPane* MakeTitledToggle(ControlPane* parent, const Rect& rect, int toggleWidth, const char* caption, uint32_t id,
                              ParameterOwner* owner, const char* parameterName, const BitmapFont* captionFont);
ControlPane* MakeTitledPopup(ControlPane* parent, const Rect& rect, int popupWidth, const char* caption, uint32_t id,
                             ParameterOwner* owner, const char* parameterName, const BitmapFont* captionFont,
                             const BitmapFont* popupFont);
ControlPane* MakeTitledCheckbox(ControlPane* parent, const Rect& rect, int boxSize, const char* caption, uint32_t id,
                                ParameterOwner* owner, const char* parameterName, const BitmapFont* captionFont);
// A plain caption: alignment 0 left, 1 centred, 2 right; null font and colours are the defaults.
ControlPane* MakeTextLabel(ControlPane* parent, const Rect& rect, const char* text, int alignment, const BitmapFont* font,
                           uint32_t id, const TextLabel::Colours* colours);
