/*
 * Draws the text held by the TitleString base in a bitmap font. FitToText narrows the rect to the
 * text's width according to the alignment, and every SetRect refits. Draw chooses a colour pair
 * from the pane's state.
 */
#include "ui/toolkit/TextLabel.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"

#include <string>

const TextLabel::Colours TextLabel::kDefaultColours = {
    {{ColorGray128, ColorGray25}, {ColorGray192, ColorGray25}, {0, 0}, {ColorWhite, ColorGray25}, {0, 0}}};

TextLabel::TextLabel(ControlPane* parent, const Rect& rect, const char* text, int alignment, const BitmapFont* font,
                     const Colours* colours)
    : ControlPane(parent, rect),
      font_(font ? font : GetFont10_13()),
      alignment_(alignment),
      colours_(colours ? *colours : kDefaultColours) {
    // The title is set before fitting, so the fit measures it.
    SetTitle(text);
    FitToText();
}

TextLabel::~TextLabel() = default;

void TextLabel::FitToText() {
    std::string text;
    GetTitle(text);
    if (text.empty()) return;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    const int w = labeler.TextWidth(text);
    Rect r = GetRect();
    // For a rect from 0 to 100 and text 40 wide: right alignment gives 60 to 100, centred gives 30
    // to 70, and left gives 0 to 40.
    if (alignment_ == kRight) {
        r.left = r.right - w;
    } else if (alignment_ == kCentre) {
        r.left += (r.right - r.left - w) >> 1;
        r.right = r.left + w;
    } else {
        r.right = r.left + w;
    }
    // Calls the base directly, since this class's SetRect would fit again.
    ControlPane::SetRect(r);
}

void TextLabel::SetRect(const Rect& rect) {
    ControlPane::SetRect(rect);
    FitToText();
}

void TextLabel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    std::string text;
    GetTitle(text);
    if (text.empty()) return;
    const int state = State();
    // State 2 uses pair 3, disabled uses pair 0, and every other state uses pair 1.
    const uint32_t* pair = colours_.pair[state == 2 ? 3 : state == kDisabled ? 0 : 1];
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    const Rect area = ClipInBuffer(clip, offset);
    labeler.DrawText(buffer, text, BoundsInBuffer(*this, clip, offset), alignment_, pair[0], pair[1], true, &area, 256);
}

void TextLabel::MouseDown(WindowContext*, int, int) {
    // Labels with id 0 ignore double clicks.
    if (PressWasDoubleClick() && Id() != 0) NotifyValueChanged(this, 1);
}
