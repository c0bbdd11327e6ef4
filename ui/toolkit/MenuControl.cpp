/*
 * A popup list of text items placed beside the pane that opened it. SetItems builds stacked Item
 * records from the bound parameter's steps or from a given list, measuring them with the shared
 * labeler and resizing the pane. Draw frames the pane and paints each visible item in one of four
 * looks. The mouse handlers move hover_ and selected_. MouseUp commits the item to the parameter,
 * sends a command notice and starts a flash that Tick runs through before clearing the root's
 * hover. While flashItem_ is 0 or more, hover and press-end leave the look and the closing to
 * Tick.
 */
#include "ui/toolkit/MenuControl.h"

#include "app/model/Parameter.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/TopControlPane.h"

#include <algorithm>

namespace {
// Row indices into colours_, in the order the constructor fills it.
enum Appearance { kDisabledItem = 0, kNormalItem = 1, kHoveredItem = 2, kSelectedItem = 3 };
}

// For example, an old rect of (0, 0, 100, 50) and an anchor ending at (200, 30) place the menu at
// (190, 28, 290, 78), and out becomes (0, 0, 290, 78).
void PopupEnclosure::PlaceAt(const Rect& anchor, Point, Rect& out) {
    const Rect old = GetRect();
    const Rect placed = old.Offset(anchor.right - 10 - old.left, anchor.bottom - 2 - old.top);
    SetRect(placed);
    out = Union(old, placed);
}

// selectedFont_ falls back to the already resolved font_, which relies on font_ being declared
// first.
MenuControl::MenuControl(ControlPane* parent, const Rect& rect, const BitmapFont* font, const BitmapFont* selectedFont)
    : PopupEnclosure(parent, rect),
      font_(font ? font : GetFont10_13()),
      selectedFont_(selectedFont ? selectedFont : font_),
      colours_{{ColorGray179, ColorGray76}, {ColorBlack, ColorGray179}, {ColorGold, ColorBlack}, {ColorBlack, ColorGold}} {}

MenuControl::~MenuControl() { ClearItems(); }

void MenuControl::ClearItems() {
    while (!items_.empty()) items_.pop_back();
}

// A bound parameter takes precedence over texts. Items stack from 0 downward, each line height
// plus 4 high. For example, a text 60 wide gives an item 62 wide, 90 with both insets, and a pane
// 92 wide with the margins; the width is capped at 500 before the margins are added.
bool MenuControl::SetItems(const std::vector<std::string>* texts) {
    ClearItems();
    flashItem_ = -1;
    std::vector<std::string> source;
    if (Parameter* p = BoundParameter(0)) {
        for (int i = 0; i < p->StepCount(); ++i) {
            std::string text;
            p->TextAtStep(i, text);
            source.push_back(std::move(text));
        }
    } else if (texts) {
        source = *texts;
    }
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    int top = 0, widest = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        auto item = std::make_unique<Item>();
        item->top = top;
        item->width = labeler.TextWidth(source[i]) + 2;
        item->height = labeler.LineHeight() + 2 * item->insetY;
        item->font = static_cast<int>(i) == selected_ ? selectedFont_ : font_;
        item->text = std::move(source[i]);
        top += item->height;
        widest = std::max(widest, item->width + 2 * item->insetX);
        items_.push_back(std::move(item));
    }
    const Rect r = GetRect();
    SetRect({r.left, r.top, r.left + 2 * marginX_ + std::min(widest, 500), r.top + 2 * marginY_ + top});
    // Returns true only when the parameter's step moved the selection.
    return SyncFromParameters();
}

Rect MenuControl::ItemRect(int index) const {
    const Item& item = ItemAt(index);
    // Local coordinates spanning the pane's full inner width, whatever the text's own width.
    return {marginX_, marginY_ + item.top, GetRect().Width() - marginX_, marginY_ + item.top + item.height};
}

int MenuControl::ItemAtPoint(Point local) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (ItemRect(i).Contains(local)) return i;
    return -1;
}

void MenuControl::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FrameRect(BoundsInBuffer(*this, clip, offset), ColorBlack, 1, 256, &area);
    for (int i = 0; i < ItemCount(); ++i) {
        const Rect r = ItemRect(i);
        if (Intersect(r, clip).IsEmpty()) continue;
        // Item rects and clip are both in the pane's coordinates; the buffer holds the clip area
        // at offset, so each rect is shifted by offset less the clip's top-left.
        DrawItem(i, buffer, r.Offset(offset.x - clip.left, offset.y - clip.top), &area);
    }
}

void MenuControl::DrawItem(int index, ImageBuffer& buffer, const Rect& rect, const Rect* clip) {
    const Item& item = ItemAt(index);
    // Disabled takes precedence over hovered, and hovered over selected.
    const int look = !IsEnabled() || !item.enabled ? kDisabledItem
                     : index == hover_             ? kHoveredItem
                     : index == selected_          ? kSelectedItem
                                                   : kNormalItem;
    const uint32_t text = colours_[look][0], background = colours_[look][1];
    buffer.FillRect(rect.left, rect.top, rect.right, rect.bottom, background, 256, clip);
    Labeler& labeler = Labeler::Shared();
    // Set for every item, since the mark below switches the shared labeler to another font.
    labeler.SetFont(item.font);
    labeler.DrawText(buffer, item.text, {rect.left + item.insetX, rect.top, rect.right, rect.bottom}, Labeler::kLeft, text,
                     background, true, clip, 256);
    if (index == selected_) {
        // The mark of the current value, in the symbol font.
        labeler.SetFont(GetFont10_8());
        labeler.DrawText(buffer, "u", {rect.left, rect.top, rect.left + item.insetX, rect.bottom}, Labeler::kCentre, text,
                         background, true, clip, 256);
    }
}

bool MenuControl::CoversRect(const Rect& rect) const {
    Rect b;
    GetBounds(b);
    // True only when rect lies wholly inside the bounds; an empty rect on either side gives false.
    return !b.IsEmpty() && !rect.IsEmpty() && Intersect(rect, b) == rect;
}

void MenuControl::EndPress() {
    SetDragMode(kNoDrag);
    // A chosen item closes the menu once its flash has run.
    if (flashItem_ >= 0) return;
    if (TopControlPane* root = RootPane()) root->ClearHover();
}

// A press only marks the item; nothing is committed until release, and a press off the items keeps
// the selection.
void MenuControl::MouseDown(WindowContext*, int x, int y) {
    flashItem_ = -1;
    const int i = ItemAtPoint({x, y});
    if (i < 0) return;
    selected_ = i;
    Repaint();
}

void MenuControl::MouseDrag(WindowContext*, int x, int y) {
    const int i = ItemAtPoint({x, y});
    // The hover pass may have marked the item already: the drag still selects it.
    const int selected = i >= 0 ? i : selected_;
    // Off the items, hover_ becomes −1 while the selection stays; the pane is repainted only on a
    // change.
    if (i == hover_ && selected == selected_) return;
    hover_ = i;
    selected_ = selected;
    Repaint();
}

void MenuControl::MouseUp(WindowContext*, int x, int y) {
    const int i = ItemAtPoint({x, y});
    hover_ = -1;
    // A release off the items commits nothing.
    if (i < 0) return;
    // The choice takes effect at once; the item then flashes from the selected to the hovered look on
    // the timer, and the menu closes after it.
    selected_ = i;
    flashItem_ = i;
    flashStart_ = Milliseconds();
    Repaint();
    if (Parameter* p = BoundParameter(0)) p->EditStep(i);
    NotifyCommand(this);
}

// For the first 50 ms the chosen item shows the selected look, then the hovered look, and at 100
// ms the flash ends. The root's hover is cleared only if this menu is still its active popup.
void MenuControl::Tick(WindowContext*) {
    if (flashItem_ < 0) return;
    const int32_t elapsed = static_cast<int32_t>(Milliseconds() - flashStart_);
    if (elapsed >= 2 * kFlashMilliseconds) {
        flashItem_ = -1;
        hover_ = -1;
        if (TopControlPane* root = RootPane(); root && root->ActivePopup() == this) root->ClearHover();
    } else if (elapsed >= kFlashMilliseconds && hover_ != flashItem_) {
        hover_ = flashItem_;
        Repaint();
    }
}

int MenuControl::MouseHover(WindowContext*, int x, int y, const ModifierKeys&) {
    if (flashItem_ >= 0) return 0;  // the flash owns the look until the menu closes
    const int i = ItemAtPoint({x, y});
    if (i != hover_) {
        hover_ = i;
        Repaint();
    }
    return 0;
}

bool MenuControl::SyncFromParameters() {
    Parameter* p = BoundParameter(0);
    // Changes the selection only when the parameter's step differs, and then reports true.
    if (!p || p->Step() == selected_) return false;
    selected_ = p->Step();
    return true;
}
