#pragma once
#include "ui/frame/CommandTarget.h"
#include "ui/toolkit/ControlPane.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class Window;
struct WindowEvent;
}  // namespace Platform

namespace AppFrame {

class FrameWindow;
class MenuDropDown;

// One entry of a drop-down menu. An '&' marks the next letter as the mnemonic; a command of 0 is a
// separator. keyText is the accelerator shown at the right.
struct MenuItemSpec {
    std::string text;
    uint32_t command = 0;
    std::string keyText;
};

struct MenuSpec {
    std::string title;
    std::vector<MenuItemSpec> items;
};

// The mnemonic letter of a text ('&' before it), upper-cased, or 0; "&&" is a plain '&'.
int MnemonicOf(const std::string& text);
// The text as shown, without its '&' marks.
std::string WithoutMnemonic(const std::string& text);

// The menu bar along the top of the frame's window, drawn with the toolkit as the topmost pane of the
// view's tree. The frame hands it every window event first (HandleEvent): a click on a title or
// Alt+mnemonic opens a menu, which then keeps the keyboard and the mouse until it closes. Items are
// greyed and checked by the frame's command routing, asked each time a menu opens; a chosen item
// runs its command through the same routing.
class MenuBar : public ControlPane {
public:
    static constexpr int kHeight = 20;

    // A pane of root's width at its top, on top of its children; the root owns it.
    MenuBar(FrameWindow& frame, ControlPane& root, std::vector<MenuSpec> menus);
    ~MenuBar() override;

    // True when the bar took the event (the view never sees it).
    bool HandleEvent(const Platform::WindowEvent& event);

    void Open(int menu);
    void Close();
    bool IsOpen() const { return open_ >= 0; }
    int OpenMenu() const { return open_; }
    int HotItem() const { return hot_; }
    int MenuCount() const { return static_cast<int>(menus_.size()); }
    const MenuSpec& Menu(int index) const { return menus_[static_cast<size_t>(index)]; }
    // The states of the open menu's items, as the routing gave them when it opened.
    CommandState ItemState(int item) const;
    // Where things stand in the window: a title, the open drop-down and one of its items.
    Rect TitleRect(int menu) const;
    Rect DropRect() const;
    Rect ItemRect(int item) const;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;

private:
    friend class MenuDropDown;
    int TitleAt(Point window) const;
    int ItemAt(Point window) const;
    bool Selectable(int item) const;
    void MoveHot(int step);
    void Invoke(int item);
    bool HandleKey(int key, bool alt);
    // Repaints a window rectangle now, outside the view's own event handling.
    void RepaintWindowRect(const Rect& rect);

    FrameWindow& frame_;
    std::vector<MenuSpec> menus_;
    std::vector<CommandState> states_;
    int open_ = -1;
    int hot_ = -1;
    bool pressOnTitle_ = false;
    MenuDropDown* drop_ = nullptr;  // owned by the root while open
};

// The menus of the main window, in order, with the accelerators each item shows.
std::vector<MenuSpec> MainMenus();
// The keys that run menu commands without the menu (the accelerator table of the main window).
void AddMainAccelerators(AcceleratorTable& table);

// Command ids of the main menu.
namespace Command {
constexpr uint32_t NewLook = 32774, OpenImage = 57601, OpenLook = 32771, SaveImage = 32776, SaveLook = 32772,
                   Preferences = 32784, RecentFile = 57616, Exit = 57665, Undo = 57643, Redo = 57644, Cut = 57635,
                   Copy = 57634, Paste = 57637, Delete = 32782, About = 57664, Support = 32790, Help = 32788,
                   NextPane = 57680, PreviousPane = 57681;
}  // namespace Command

}  // namespace AppFrame
