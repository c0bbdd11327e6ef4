/*
 * Opens and places popup panes owned by controls, hands presses over to them, and draws a text
 * control whose press opens a menu. PopupBase owns popup_, which subclasses create in EnsurePopup.
 * MouseDown prepares popup_ and opens it beside the control through OpenPopupBeside, and MouseDrag
 * passes the press into it through HandPressToPopup once the pointer reaches it. PopupTextMenu's
 * caption follows the bound parameter's text via SyncFromParameters and is drawn over a face image
 * or a plain frame.
 */
#include "ui/toolkit/PopupTextMenu.h"

#include "app/model/Parameter.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/ChildPanes.h"

PopupBase::~PopupBase() {
    if (popup_) {
        // An open popup is cleared from the root's hover before it is deleted.
        if (TopControlPane* root = popup_->RootPane(); root && root->ActivePopup() == popup_) root->ClearHover();
        delete popup_;
    }
}

// Where an opening popup goes: against the anchor, above it when it would leave the root at the
// bottom, then shifted into the root's bounds.
void OpenPopupBeside(ControlPane& anchorPane, ControlPane& popup, Point pressPoint) {
    TopControlPane* root = anchorPane.RootPane();
    if (!root) return;
    Rect anchor;
    anchorPane.GetWindowRect(anchor);
    // The anchor and press point are moved into the root's local space, where the popup's rect is
    // set.
    root->WindowToLocal(anchor);
    root->WindowToLocal(pressPoint);
    Rect out;
    // Only a PopupEnclosure places itself from the anchor and press point; other popups keep their
    // current rect.
    if (auto* enclosure = dynamic_cast<PopupEnclosure*>(&popup))
        enclosure->PlaceAt(anchor, pressPoint, out);
    Rect p = popup.GetRect();
    Rect r;
    root->GetBounds(r);
    // A popup that would run off the bottom flips above the anchor, moving up by its own height
    // plus the anchor's.
    if (p.bottom > r.bottom) p = p.Offset(0, -(p.Height() + anchor.Height()));
    if (!r.IsEmpty()) {
        // Clamping goes left, top, right, bottom, so a popup larger than the root ends up aligned
        // to the root's right and bottom edges.
        if (p.left < r.left) p = p.Offset(r.left - p.left, 0);
        if (p.top < r.top) p = p.Offset(0, r.top - p.top);
        if (p.right > r.right) p = p.Offset(r.right - p.right, 0);
        if (p.bottom > r.bottom) p = p.Offset(0, r.bottom - p.bottom);
    }
    popup.SetRect(p);
    root->OpenPopup(&popup);
}

// Hands the press that began on the owner over to its open popup.
void HandPressToPopup(ControlPane& owner, ControlPane& popup, WindowContext* context, Point pressWindow) {
    ModifierKeys keys;
    // The press's modifiers and double-click flag are copied before the owner's press ends, so the
    // popup's press starts with the same ones.
    keys.shift = owner.PressShift();
    keys.control = owner.PressControl();
    keys.alt = owner.PressAlt();
    keys.command = owner.PressCommand();
    const bool doubleClick = owner.PressWasDoubleClick();
    owner.EndPress();
    popup.BeginPress(context, pressWindow.x, pressWindow.y, keys, doubleClick, 0);
    // The popup is marked as press-dragging and captured, so the rest of the drag and the release
    // go to it.
    popup.SetDragMode(ControlPane::kPressDrag);
    if (TopControlPane* root = owner.RootPane()) root->SetCapturedPane(&popup);
}

void PopupBase::MouseDown(WindowContext*, int x, int y) {
    if (!popup_) return;
    // PreparePopup refreshes the popup's content before it is placed and opened.
    PreparePopup();
    Point p{x, y};
    LocalToWindow(p);
    OpenPopupBeside(*this, *popup_, p);
}

void PopupBase::MouseDrag(WindowContext* context, int x, int y) {
    if (!popup_) return;
    Point p{x, y};
    LocalToWindow(p);
    Rect r;
    popup_->GetWindowRect(r);
    // The press moves into the popup only once the pointer is inside it and it is open.
    if (!r.Contains(p) || popup_->Parent() == nullptr) return;
    HandPressToPopup(*this, *popup_, context, PressPointWindow());
}

void PopupBase::BindParameter(Parameter* parameter) {
    ControlPane::BindParameter(parameter);
    // Creates the popup if it does not exist yet, so it is bound to the same parameter.
    EnsurePopup();
    if (popup_) popup_->BindParameter(parameter);
}

PopupTextMenu::PopupTextMenu(ControlPane* parent, const Rect& rect, const BitmapFont* font, ImageBuffer* faceImage)
    : PopupBase(parent, rect), faceImage_(faceImage), font_(font ? font : GetFont10_13()) {
    // The menu exists from construction, so Menu() can be used before the first press.
    EnsurePopup();
}

PopupTextMenu::~PopupTextMenu() = default;

// EnsurePopup creates popup_ as a MenuControl, which this cast relies on.
MenuControl* PopupTextMenu::Menu() const { return static_cast<MenuControl*>(popup_); }

void PopupTextMenu::EnsurePopup() {
    if (!popup_) popup_ = NewPane<MenuControl>(nullptr, Rect{0, 0, 100, 100}, nullptr, nullptr);
}

void PopupTextMenu::PreparePopup() {
    if (auto* menu = dynamic_cast<PopupEnclosure*>(popup_)) menu->RefreshContent();
}

bool PopupTextMenu::SyncFromParameters() {
    Parameter* p = BoundParameter(0);
    if (!p) return false;
    std::string text;
    p->Text(text);
    // Returns true only when the caption text changed.
    if (text == caption_) return false;
    caption_ = text;
    return true;
}

void PopupTextMenu::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const bool enabled = IsEnabled();
    TopControlPane* root = RootPane();
    const bool focused = enabled && root && root->FocusControl() == this;
    const Rect area = ClipInBuffer(clip, offset);
    const Rect b = BoundsInBuffer(*this, clip, offset);
    if (faceImage_) {
        faceImage_->BlendBuffer({clip.left, clip.top, clip.right, clip.bottom}, buffer, offset.x, offset.y, 256, &area);
    } else {
        // Without a face image a frame is drawn: two pixels wide and white when focused, at half
        // opacity when disabled.
        buffer.FrameRect(b, focused ? ColorWhite : ColorGray128, focused ? 2 : 1, enabled ? 256 : 128, &area);
    }
    if (caption_.empty()) return;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    // The text is white when focused, light gray when enabled and darker when disabled; it is
    // centred 2 pixels inside the bounds.
    const uint32_t text = focused ? ColorWhite : enabled ? ColorGray179 : ColorGray128;
    labeler.DrawText(buffer, caption_, {b.left + 2, b.top + 2, b.right - 2, b.bottom - 2}, Labeler::kCentre, text, ColorBlack,
                     true, &area, 256);
}
