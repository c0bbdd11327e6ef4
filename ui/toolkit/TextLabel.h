#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"

#include <cstdint>

// A line of static text in a bitmap font, fitted to the text's width (left, centred or right in
// the rect it is given) and blended over what lies beneath. A double click on a label with an id
// sends a value-changed notice with flag 1.
class TextLabel : public ControlPane, public TitleString {
public:
    enum Align { kLeft = 0, kCentre = 1, kRight = 2 };

    // Five pairs (text, second colour): 0 disabled, 1 every other state, 2 unused, 3 highlighted
    // (state 2), 4 unused. The second colour has no visible effect.
    struct Colours {
        uint32_t pair[5][2];
    };
    static const Colours kDefaultColours;

    // text, font and colours may be null: no text, the default control font, the default colours.
    TextLabel(ControlPane* parent, const Rect& rect, const char* text, int alignment, const BitmapFont* font,
              const Colours* colours);
    ~TextLabel() override;

    void SetRect(const Rect& rect) override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;

private:
    void FitToText();

    const BitmapFont* font_;
    int alignment_;
    Colours colours_;
};
