/*
 * Builds composite panes that pair a right- or left-aligned caption with one value control
 * (toggle, checkbox, numeric scrubber or popup menu) and binds that control to a named parameter
 * of a ParameterOwner. TitledToggle and TitledCheckbox lay out their own children in their
 * constructors. The scrubber and popup factories build a bare TitledScrubber or TitledPopup and
 * add the children from outside. Every factory ends in AddToParent, which takes the composite out
 * of its unique_ptr and inserts it into the parent. Each composite gets its caption first (id 0)
 * and then the value control with the caller's id.
 */
#include "ui/toolkit/TitledControls.h"

#include "app/model/ParameterOwner.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/PopupTextMenu.h"
#include "ui/toolkit/ChildPanes.h"

#include <memory>

namespace {

// Captions always get id 0 and null colours, and are added before the value control, so they end
// up behind it in child order.
void AddCaption(ControlPane& composite, const Rect& rect, const char* caption, int alignment, const BitmapFont* font) {
    auto* label = NewPane<TextLabel>(&composite, rect, caption, alignment, font, nullptr);
    label->SetId(0);
    composite.AddChild(label, true);
}

// The value control joins last, so it is child 0; then it is bound when the owner has the parameter.
void AddValueControl(ControlPane& composite, ControlPane* control, uint32_t id, ParameterOwner* owner, const char* name) {
    // The id is set before insertion, so the parent already sees the final id when the child
    // joins.
    control->SetId(id);
    composite.AddChild(control, true);
    // A missing owner, a missing name, or a name the owner cannot find all leave the control
    // unbound, showing its own initial value.
    if (!owner || !name) return;
    if (Parameter* p = owner->Find(name)) {
        control->BindParameter(p);
        // Binding alone does not change what the control shows; the sync pulls the parameter's
        // current value into it.
        control->SyncFromParameters();
    }
}

// With a null parent nothing takes the released pointer, so the caller then owns the composite and
// must insert or delete it.
ControlPane* AddToParent(ControlPane* parent, std::unique_ptr<ControlPane> composite) {
    ControlPane* pane = composite.release();
    if (parent) parent->AddChild(pane, true);
    return pane;
}

}  // namespace

TitledToggle::TitledToggle(ControlPane* parent, const Rect& rect, int c, const char* caption, uint32_t id, ParameterOwner* owner,
                           const char* parameterName, const BitmapFont* captionFont)
    : ControlPane(parent, rect) {
    const int w = rect.Width(), h = rect.Height();
    // Example with w = 200 and c = 40: the caption spans x 0 to 158, and the toggle spans 165 to
    // 195 and y 1 to h - 1, so 7 px separate them.
    AddCaption(*this, {0, 0, w - c - 2, h}, caption, TextLabel::kRight, captionFont);
    AddValueControl(*this, NewPane<ToggleButton>(this, Rect{w - c + 5, 1, w - 5, h - 1}, nullptr, nullptr), id, owner, parameterName);
}

TitledCheckbox::TitledCheckbox(ControlPane* parent, const Rect& rect, int c, const char* caption, uint32_t id, ParameterOwner* owner,
                               const char* parameterName, const BitmapFont* captionFont)
    : ControlPane(parent, rect) {
    const int w = rect.Width(), h = rect.Height();
    AddCaption(*this, {c + 5, 0, w, h}, caption, TextLabel::kLeft, captionFont);
    // Centres the c-by-c box vertically. For example, h = 20 and c = 12 give t = 4, a box from y 4
    // to 16, and a caption starting at x 17.
    const int t = (h - c) / 2;
    AddValueControl(*this, NewPane<Checkbox>(this, Rect{0, t, c, t + c}), id, owner, parameterName);
}

void TitledCheckbox::Checkbox::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // A disabled box is drawn at 180 of 256 opacity instead of fully opaque.
    const int opacity = IsEnabled() ? 256 : 180;
    const Rect area = ClipInBuffer(clip, offset);
    const Rect b = BoundsInBuffer(*this, clip, offset);
    buffer.FrameRect(b, ColorGray204, 1, opacity, &area);
    // The fill is inset 2 px inside the 1 px frame, leaving a 1 px dark gap between them.
    buffer.FillRect(b.left + 2, b.top + 2, b.right - 2, b.bottom - 2, IsDown() ? ColorGold : 0xFF2E2E2Eu, opacity, &area);
}

ControlPane* MakeTitledScrubber(ControlPane* parent, const Rect& rect, int c, int style, const char* caption, uint32_t id,
                                ParameterOwner* owner, const char* parameterName, const BitmapFont* captionFont,
                                const BitmapFont* scrubberFont, const BitmapFont* secondScrubberFont) {
    // Held in a unique_ptr so that the composite is destroyed if building a child throws before it
    // reaches the parent.
    auto composite = std::make_unique<TitledScrubber>(parent, rect);
    const int w = rect.Width(), h = rect.Height();
    AddCaption(*composite, {0, 0, w - c - 2, h}, caption, TextLabel::kRight, captionFont);
    // The scrubber takes the rightmost c pixels at full height. The caption stops 2 px short of
    // it.
    AddValueControl(*composite, NewPane<NumericScrubber>(composite.get(), Rect{w - c, 0, w, h}, style, scrubberFont, secondScrubberFont), id,
                    owner, parameterName);
    return AddToParent(parent, std::move(composite));
}

ControlPane* MakeTitledToggle(ControlPane* parent, const Rect& rect, int toggleWidth, const char* caption, uint32_t id,
                              ParameterOwner* owner, const char* parameterName, const BitmapFont* captionFont) {
    return AddToParent(parent,
                       std::make_unique<TitledToggle>(parent, rect, toggleWidth, caption, id, owner, parameterName, captionFont));
}

ControlPane* MakeTitledPopup(ControlPane* parent, const Rect& rect, int c, const char* caption, uint32_t id, ParameterOwner* owner,
                             const char* parameterName, const BitmapFont* captionFont, const BitmapFont* popupFont) {
    auto composite = std::make_unique<TitledPopup>(parent, rect);
    const int w = rect.Width(), h = rect.Height();
    AddCaption(*composite, {0, 0, w - c - 2, h}, caption, TextLabel::kRight, captionFont);
    // The popup starts 2 px right of w - c, so 4 px separate it from the caption, which ends at w
    // - c - 2.
    AddValueControl(*composite, NewPane<PopupTextMenu>(composite.get(), Rect{w - c + 2, 0, w, h}, popupFont, nullptr), id, owner,
                    parameterName);
    return AddToParent(parent, std::move(composite));
}

ControlPane* MakeTitledCheckbox(ControlPane* parent, const Rect& rect, int boxSize, const char* caption, uint32_t id,
                                ParameterOwner* owner, const char* parameterName, const BitmapFont* captionFont) {
    return AddToParent(parent,
                       std::make_unique<TitledCheckbox>(parent, rect, boxSize, caption, id, owner, parameterName, captionFont));
}

// Unlike the titled factories, the label goes straight into parent with the caller's id and no
// composite around it.
ControlPane* MakeTextLabel(ControlPane* parent, const Rect& rect, const char* text, int alignment, const BitmapFont* font, uint32_t id,
                           const TextLabel::Colours* colours) {
    auto* label = NewPane<TextLabel>(parent, rect, text, alignment, font, colours);
    label->SetId(id);
    if (parent) parent->AddChild(label, true);
    return label;
}
