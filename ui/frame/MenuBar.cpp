/*
 * Draws and runs the menu bar along the top of the view's control tree, with the open drop-down as
 * a separate pane on the same root. The frame hands every event to HandleEvent first. Keys and the
 * mouse open a menu through Open, which asks the frame's command routing for each item's state,
 * and they run an item through Invoke, which closes the menu before routing its command.
 * Rectangles are worked out again from label widths on every call rather than stored, and
 * MenuDropDown draws from the bar's open_, hot_ and states_. Bar and drop-down each clear the
 * other's pointer to themselves when they are deleted.
 */
#include "ui/frame/MenuBar.h"

#include "ui/frame/FrameWindow.h"
#include "platform/window/Window.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/ChildPanes.h"

#include <algorithm>
#include <cctype>

namespace AppFrame {

namespace {
constexpr uint32_t kBarColour = 0xFF262626;
constexpr uint32_t kDropColour = 0xFF303030;
constexpr uint32_t kHotColour = 0xFF4A5E7A;
constexpr uint32_t kTextColour = 0xFFE6E6E6;
constexpr uint32_t kGreyColour = 0xFF7A7A7A;
constexpr int kTitlePad = 8;
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 7;
constexpr int kCheckWidth = 20;
constexpr int kKeyGap = 24;

Labeler& MenuLabeler() {
    // The labeler is shared, so the menu font is set again on every call.
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    return labeler;
}

// Draws a text with its mnemonic underlined.
void DrawMnemonicText(ImageBuffer& buffer, const std::string& text, const Rect& rect, uint32_t colour, const Rect& area) {
    Labeler& labeler = MenuLabeler();
    const std::string shown = WithoutMnemonic(text);
    labeler.DrawText(buffer, shown, rect, Labeler::kLeft, colour, ColorBlack, true, &area, 256);
    // The underline goes under the letter after the first single '&'.
    std::string before;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            if (text[i + 1] == '&') {
                before += '&';
                ++i;
                continue;
            }
            // The text before the letter has "&&" collapsed to '&', so its width matches what
            // WithoutMnemonic drew. For "Cu&t" the line starts after the width of "Cu" and is as
            // wide as "t". For an 18-pixel row and a line height h, it lies at top + (18 + h) / 2,
            // the bottom of the vertically centred text.
            const int x = rect.left + labeler.TextWidth(before);
            const int w = std::max(1, labeler.TextWidth(text.substr(i + 1, 1)));
            const int y = rect.top + (rect.Height() + labeler.LineHeight()) / 2;
            buffer.FillRect(x, y, x + w, y + 1, colour, 256, &area);
            // Only the first single '&' is underlined; a text ending in '&' gets no line.
            return;
        }
        before += text[i];
    }
}
}  // namespace

// Returns the upper-cased character after the first single '&', skipping "&&" pairs, or 0 when
// there is none: "E&xit" gives 'X', "A&&B" gives 0. HandleKey compares this with key codes.
int MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

// Each '&' that has a following character is dropped and that character kept, so "&&" becomes "&"
// and "&File" becomes "File". A trailing '&' stays.
std::string WithoutMnemonic(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The open drop-down: a pane on top of the root that the bar draws.
class MenuDropDown : public ControlPane {
public:
    MenuDropDown(MenuBar& bar, ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), bar_(&bar) {}
    // Clears the bar's pointer only if it still names this pane, so a replaced or forgotten
    // drop-down leaves the bar alone.
    ~MenuDropDown() override {
        if (bar_ && bar_->drop_ == this) bar_->drop_ = nullptr;
    }
    // The tree may delete the bar first (the root going with a menu open).
    void Forget() { bar_ = nullptr; }

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        // Draws nothing once the bar has forgotten it or the menu has closed.
        if (!bar_ || bar_->open_ < 0) return;
        const MenuBar& bar = *bar_;
        const Rect b = BoundsInBuffer(*this, clip, offset);
        const Rect area = ClipInBuffer(clip, offset);
        buffer.FillRect(b.left, b.top, b.right, b.bottom, kDropColour, 256, &area);
        buffer.FrameRect(b, ColorGray102, 1, 256, &area);
        const MenuSpec& menu = bar.Menu(bar.open_);
        const Rect window = GetRect();
        for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
            const MenuItemSpec& item = menu.items[static_cast<size_t>(i)];
            // ItemRect is in root coordinates, so it is shifted by the difference between where
            // this pane is drawn in the buffer and its own rect. That rect is DropRect as it stood
            // at Open.
            Rect r = bar.ItemRect(i).Offset(b.left - window.left, b.top - window.top);
            // A command of 0 is a separator, the empty braces in MainMenus, drawn as a one-pixel
            // line across the middle.
            if (!item.command) {
                const int y = (r.top + r.bottom) / 2;
                buffer.FillRect(r.left + 4, y, r.right - 4, y + 1, ColorGray76, 256, &area);
                continue;
            }
            const CommandState state = bar.ItemState(i);
            // Only an enabled item shows the hot highlight, though hot_ itself is only ever set to
            // a selectable item.
            if (i == bar.hot_ && state.enabled) buffer.FillRect(r.left + 1, r.top, r.right - 1, r.bottom, kHotColour, 256, &area);
            const uint32_t colour = state.enabled ? kTextColour : kGreyColour;
            if (state.checked) {
                // A tick of two strokes in the left margin.
                const int x = r.left + 6, y = r.top + kItemHeight / 2;
                // A short stroke falling three pixels, then a long one rising six, join into a
                // tick.
                for (int k = 0; k < 3; ++k) buffer.FillRect(x + k, y + k - 1, x + k + 1, y + k + 1, colour, 256, &area);
                for (int k = 0; k < 6; ++k) buffer.FillRect(x + 3 + k, y + 1 - k, x + 4 + k, y + 3 - k, colour, 256, &area);
            }
            DrawMnemonicText(buffer, item.text, {r.left + kCheckWidth, r.top, r.right - 8, r.bottom}, colour, area);
            // The key text shares the row, right-aligned ten pixels in from the drop-down's edge.
            if (!item.keyText.empty())
                MenuLabeler().DrawText(buffer, item.keyText, {r.left + kCheckWidth, r.top, r.right - 10, r.bottom},
                                       Labeler::kRight, colour, ColorBlack, true, &area, 256);
        }
    }

private:
    MenuBar* bar_;
};

MenuBar::MenuBar(FrameWindow& frame, ControlPane& root, std::vector<MenuSpec> menus)
    : ControlPane(&root, {0, 0, root.GetRect().Width(), kHeight}), frame_(frame), menus_(std::move(menus)) {
    root.AddChild(this, true);
}

MenuBar::~MenuBar() {
    if (!drop_) return;
    MenuDropDown* drop = drop_;
    drop_ = nullptr;
    // The drop-down is told to forget the bar first, so its destructor does not write through a
    // pointer to this dying bar. It is deleted only if the root still holds it.
    drop->Forget();
    ControlPane* root = Parent();
    if (root && root->HasChild(drop)) root->DeleteChild(drop);
}

// Titles run left to right from x = 4, each as wide as its shown text plus two pads. A first title
// 30 pixels wide spans 4 to 50, and the next starts at 50. An index out of range gives an empty
// rect.
Rect MenuBar::TitleRect(int menu) const {
    Labeler& labeler = MenuLabeler();
    int x = 4;
    for (int i = 0; i < MenuCount(); ++i) {
        const int w = labeler.TextWidth(WithoutMnemonic(menus_[static_cast<size_t>(i)].title)) + 2 * kTitlePad;
        if (i == menu) return {x, 0, x + w, kHeight};
        x += w;
    }
    return {};
}

// Hangs under the open title. Its width is at least 150, or the widest item's check column, text,
// key gap and key text plus 18. Its height is 2 plus 18 per command and 7 per separator: the File
// menu's 8 commands and 6 separators give 2 + 144 + 42 = 188.
Rect MenuBar::DropRect() const {
    if (open_ < 0) return {};
    Labeler& labeler = MenuLabeler();
    int width = 150, height = 2;
    for (const MenuItemSpec& item : menus_[static_cast<size_t>(open_)].items) {
        height += item.command ? kItemHeight : kSeparatorHeight;
        const int keys = item.keyText.empty() ? 0 : kKeyGap + labeler.TextWidth(item.keyText);
        width = std::max(width, kCheckWidth + labeler.TextWidth(WithoutMnemonic(item.text)) + keys + 18);
    }
    const Rect title = TitleRect(open_);
    return {title.left, kHeight, title.left + width, kHeight + height};
}

// Indexes menus_ by open_, so a menu must be open. Rows start one pixel below the top, inside the
// frame line.
Rect MenuBar::ItemRect(int item) const {
    const Rect drop = DropRect();
    int y = drop.top + 1;
    const auto& items = menus_[static_cast<size_t>(open_)].items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const int h = items[static_cast<size_t>(i)].command ? kItemHeight : kSeparatorHeight;
        if (i == item) return {drop.left, y, drop.right, y + h};
        y += h;
    }
    return {};
}

CommandState MenuBar::ItemState(int item) const {
    // An index outside the states asked at Open reads as disabled and unchecked.
    if (item < 0 || item >= static_cast<int>(states_.size())) return {false, false, {}};
    return states_[static_cast<size_t>(item)];
}

int MenuBar::TitleAt(Point p) const {
    for (int i = 0; i < MenuCount(); ++i)
        if (TitleRect(i).Contains(p)) return i;
    return -1;
}

int MenuBar::ItemAt(Point p) const {
    // Scans states_, which Open filled with one entry per item of the open menu.
    if (open_ < 0 || !DropRect().Contains(p)) return -1;
    for (int i = 0; i < static_cast<int>(states_.size()); ++i)
        if (ItemRect(i).Contains(p)) return i;
    return -1;
}

bool MenuBar::Selectable(int item) const {
    return open_ >= 0 && item >= 0 && item < static_cast<int>(states_.size()) &&
           menus_[static_cast<size_t>(open_)].items[static_cast<size_t>(item)].command != 0 &&
           states_[static_cast<size_t>(item)].enabled;
}

void MenuBar::Open(int menu) {
    if (menu < 0 || menu >= MenuCount()) return;
    // Closing first deletes any previous drop-down and repaints the old menu's area.
    Close();
    open_ = menu;
    // The enable rules are asked each time a menu opens; a command nobody handles is grey.
    states_.clear();
    for (MenuItemSpec& item : menus_[static_cast<size_t>(menu)].items) {
        CommandState state;
        // A separator, or a command no target answers, stays disabled and unchecked.
        if (!item.command || !frame_.RouteCommand(item.command, &state)) state = {false, false, {}};
        // A text given by the handler replaces the item's label in menus_ and stays there after
        // the menu closes.
        if (!state.text.empty()) item.text = state.text;
        states_.push_back(state);
    }
    hot_ = -1;
    // From no hot item, a step forward lands on the first selectable item; when every item is
    // grey, none is hot.
    MoveHot(1);
    if (ControlPane* root = Parent()) {
        drop_ = NewPane<MenuDropDown>(*this, root, DropRect());
        root->AddChild(drop_, true);
        // The drop-down joins the root, and the bar is raised as well.
        BringToFront();
    }
    RepaintWindowRect(GetRect());
    RepaintWindowRect(DropRect());
}

void MenuBar::Close() {
    if (open_ < 0) return;
    // Both rects are taken before open_ is reset, because DropRect and TitleRect depend on it.
    const Rect drop = DropRect();
    const Rect title = TitleRect(open_);
    open_ = -1;
    hot_ = -1;
    pressOnTitle_ = false;
    if (drop_ && Parent()) Parent()->DeleteChild(drop_);
    drop_ = nullptr;
    RepaintWindowRect(title);
    RepaintWindowRect(drop);
}

void MenuBar::MoveHot(int step) {
    const int count = static_cast<int>(states_.size());
    if (count == 0) return;
    int at = hot_;
    for (int n = 0; n < count; ++n) {
        // Wraps around. With no hot item it starts at the first item going down or the last going
        // up. With 7 items, a step of -1 from item 0 gives 6. After count tries with nothing
        // selectable, hot_ is left as it was.
        at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        if (Selectable(at)) {
            hot_ = at;
            return;
        }
    }
}

void MenuBar::Invoke(int item) {
    if (!Selectable(item)) return;
    // The command is read before Close, which resets open_, the index this lookup needs, and
    // deletes the drop-down.
    const uint32_t command = menus_[static_cast<size_t>(open_)].items[static_cast<size_t>(item)].command;
    Close();
    // The routing asks the enable rule again before it runs the command.
    frame_.RouteCommand(command, nullptr);
}

bool MenuBar::HandleKey(int key, bool alt) {
    using namespace Platform::VirtualKey;
    // While closed, only Alt with a menu title's letter is taken; everything else goes on to the
    // accelerators and the view.
    if (open_ < 0) {
        if (!alt) return false;
        for (int i = 0; i < MenuCount(); ++i)
            if (MnemonicOf(menus_[static_cast<size_t>(i)].title) == key) {
                Open(i);
                return true;
            }
        return false;
    }
    const int oldHot = hot_;
    switch (key) {
    case Escape: Close(); return true;
    // Left and Right wrap: with 3 menus, Left from menu 0 opens menu 2. Return with no hot item
    // does nothing, since Invoke refuses -1.
    case Left: Open((open_ + MenuCount() - 1) % MenuCount()); return true;
    case Right: Open((open_ + 1) % MenuCount()); return true;
    case Up: MoveHot(-1); break;
    case Down: MoveHot(1); break;
    case Return: Invoke(hot_); return true;
    default:
        if (alt) {
            for (int i = 0; i < MenuCount(); ++i)
                if (MnemonicOf(menus_[static_cast<size_t>(i)].title) == key) {
                    Open(i);
                    return true;
                }
        }
        const auto& items = menus_[static_cast<size_t>(open_)].items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[static_cast<size_t>(i)].command && MnemonicOf(items[static_cast<size_t>(i)].text) == key) {
                Invoke(i);  // a grey item's letter does nothing
                return true;
            }
        return true;  // an open menu keeps the keyboard
    }
    // Only Up and Down reach here, and the drop-down is repainted only when they moved the
    // highlight.
    if (hot_ != oldHot) RepaintWindowRect(DropRect());
    return true;
}

bool MenuBar::HandleEvent(const Platform::WindowEvent& event) {
    using Platform::WindowEventKind;
    const Point p{event.x, event.y};
    switch (event.kind) {
    case WindowEventKind::KeyDown: {
        Platform::Window* window = frame_.Window();
        // Alt is read from the window's modifiers as they stand when the event is handled.
        const bool alt = window && window->Modifiers().alt;
        return HandleKey(event.key, alt);
    }
    case WindowEventKind::KeyUp:
    // Key releases and characters are swallowed only while a menu is open.
    case WindowEventKind::Character: return IsOpen();
    case WindowEventKind::MouseDown: {
        const int title = TitleAt(p);
        // Button 1 on a title toggles that menu; any other button on a title falls through to the
        // strip test below.
        if (event.button == 1 && title >= 0) {
            if (title == open_) Close();
            else {
                Open(title);
                pressOnTitle_ = true;
            }
            return true;
        }
        // A press anywhere else in the bar's strip closes any open menu and is taken even when
        // none was open.
        if (p.y < kHeight) {
            Close();
            return true;
        }
        if (!IsOpen()) return false;
        if (!DropRect().Contains(p)) Close();  // a press outside only closes the menu
        return true;
    }
    case WindowEventKind::MouseUp: {
        // While closed, a release is taken only inside the bar's strip.
        if (!IsOpen()) return p.y < kHeight;
        const int item = ItemAt(p);
        // A release over an item runs it, so press, drag and release picks an item in one
        // movement.
        if (item >= 0) Invoke(item);
        pressOnTitle_ = false;
        return true;
    }
    case WindowEventKind::MouseMove: {
        if (!IsOpen()) return false;
        const int title = TitleAt(p);
        // While a menu is open, moving over another title opens that one.
        if (title >= 0 && title != open_) {
            Open(title);
            return true;
        }
        const int item = ItemAt(p);
        if (item >= 0 && item != hot_ && Selectable(item)) {
            hot_ = item;
            RepaintWindowRect(DropRect());
        }
        return true;
    }
    case WindowEventKind::Wheel: return IsOpen();
    // False lets the view see the resize as well.
    case WindowEventKind::Size:
        Close();
        SetRect({0, 0, event.width, kHeight});
        return false;
    default: return false;
    }
}

void MenuBar::RepaintWindowRect(const Rect& rect) {
    Platform::Window* window = frame_.Window();
    TopControlPane* root = RootPane();
    if (!window || !root || rect.IsEmpty()) return;
    // When the root already has a window context, the repaint goes into it. Otherwise a temporary
    // one is attached, used, detached and presented.
    if (root->GetWindowContext()) {
        root->RepaintRect(rect);
        return;
    }
    WindowContext context(window);
    root->AttachWindowContext(&context);
    root->RepaintRect(rect);
    root->DetachWindowContext();
    window->Present();
}

void MenuBar::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FillRect(b.left, b.top, b.right, b.bottom, kBarColour, 256, &area);
    buffer.FillRect(b.left, b.bottom - 1, b.right, b.bottom, ColorGray76, 256, &area);
    for (int i = 0; i < MenuCount(); ++i) {
        const Rect r = TitleRect(i).Offset(b.left, b.top);
        // The open menu's title is filled down to, but not over, the bar's bottom line.
        if (i == open_) buffer.FillRect(r.left, r.top, r.right, r.bottom - 1, kHotColour, 256, &area);
        DrawMnemonicText(buffer, menus_[static_cast<size_t>(i)].title, {r.left + kTitlePad, r.top, r.right, r.bottom},
                         kTextColour, area);
    }
}

std::vector<MenuSpec> MainMenus() {
    using namespace Command;
    // Empty braces are separators with command 0. Each '&' marks the letter that HandleKey
    // matches.
    return {
        {"&File",
         {{"&New Look", NewLook, "Ctrl+N"},
          {},
          {"&Open Image File...", OpenImage, "Ctrl+O"},
          {"Open Look File...", OpenLook, ""},
          {},
          {"&Save Image As...", SaveImage, "Ctrl+S"},
          {"Save Look As...", SaveLook, ""},
          {},
          {"Preferences...", Preferences, ""},
          {},
          {"Recent File", RecentFile, ""},
          {},
          {"E&xit", Exit, ""}}},
        {"&Edit",
         {{"&Undo", Undo, "Ctrl+Z"},
          {"&Redo", Redo, "Ctrl+Shift+Z"},
          {},
          {"Cu&t", Cut, "Ctrl+X"},
          {"&Copy", Copy, "Ctrl+C"},
          {"&Paste", Paste, "Ctrl+V"},
          {"&Delete", Delete, "Del"}}},
        {"&Help",
         {{"&About Revivazero...", About, ""}, {}, {"Online Support", Support, ""}, {}, {"Radivaro Help", Help, ""}}},
    };
}

void AddMainAccelerators(AcceleratorTable& table) {
    using namespace Command;
    using namespace Platform::VirtualKey;
    // Each entry gives the key, then Control, Shift and Alt, then the command, in the order
    // Translate receives them. Ctrl+Z and Ctrl+Shift+Z are separate entries.
    table.Add('C', true, false, false, Copy);
    table.Add(Insert, true, false, false, Copy);
    table.Add('X', true, false, false, Cut);
    table.Add(Platform::VirtualKey::Delete, false, true, false, Cut);
    table.Add('V', true, false, false, Paste);
    table.Add(Insert, false, true, false, Paste);
    table.Add('Z', true, false, false, Undo);
    table.Add(Back, false, false, true, Undo);
    table.Add('Z', true, true, false, Redo);
    table.Add('N', true, false, false, NewLook);
    table.Add('O', true, false, false, OpenImage);
    table.Add('S', true, false, false, SaveImage);
    table.Add(F1 + 5, false, false, false, NextPane);
    table.Add(F1 + 5, false, true, false, PreviousPane);
}

}  // namespace AppFrame
