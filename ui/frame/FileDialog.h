#pragma once
#include "platform/window/Window.h"
#include "ui/toolkit/Geometry.h"
#include "ui/toolkit/TextEntry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AppFrame {

class Application;
class FileDialogRoot;

// The modal file dialog, drawn with the toolkit over the program's window: the folders and the files
// of one folder that pass the filter, a field to type a name or a path, and the filter's
// description. Opening accepts only an existing file of the filter's types; saving adds the default
// extension to a name without one, refuses a type the filter does not name and a folder this user
// cannot write to, and asks before replacing a file. The name field edits as the toolkit's text
// field does, with Home, End and Ctrl+A besides; a refused name stands selected, so typing replaces it.
class FileDialog {
public:
    enum Mode { kOpen, kSave };
    struct Entry {
        std::string name;
        bool folder = false;
    };
    // What a path typed or chosen came to.
    enum class Outcome { Done, Navigated, Refused, Kept };

    // filter: "Description|*.a;*.b||" (the parts separated by '|'); defaultExtension like ".jpg".
    FileDialog(Mode mode, const std::string& filter, std::string defaultExtension = {});
    ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // The folder shown first (the working folder when empty or not a folder) and the proposed name;
    // a name with a folder in it opens that folder, one ending in '/' proposes no name. The proposed
    // name stands selected, so typing replaces it.
    void SetInitialPath(const std::string& path);
    // Which file names the dialog lists and accepts; the default matches the filter's patterns
    // without regard to case.
    void SetTypeTest(std::function<bool(const std::string& name)> test) { typeTest_ = std::move(test); }
    // Asked before an existing file is replaced; the default asks with a message box.
    void SetConfirmReplace(std::function<bool(const std::string& path)> confirm) { confirm_ = std::move(confirm); }

    // Runs over the application's main window; kOk (1) with PathName set, or kCancel (2).
    int DoModal(Application& app);
    const std::string& PathName() const { return pathName_; }

    // The state the dialog shows, and the steps its input takes (the modal loop calls these).
    const std::string& Folder() const { return folder_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    int Selected() const { return selected_; }
    const std::string& Name() const { return name_.text; }
    // The name field's caret and selection.
    const TextEntry& NameField() const { return name_; }
    const std::string& Message() const { return message_; }
    const std::string& Description() const { return description_; }
    bool Ended() const { return ended_; }
    int Result() const { return result_; }
    void OpenFolder(const std::string& folder);
    void Select(int index);
    void TypeText(const std::string& text);
    // The OK button, Enter and a double click: the name typed, else the selected entry.
    Outcome Accept();
    void Cancel();
    // One window event (pointer in window coordinates, with the box placed in a window of that size),
    // with the modifier keys held as it came.
    void HandleEvent(const Platform::WindowEvent& event, int windowWidth, int windowHeight,
                     const Platform::ModifierState& modifiers = {});

    // Where things stand, relative to the box's top-left corner.
    static constexpr int kWidth = 540, kHeight = 420, kRowHeight = 16, kBarWidth = 14;
    static Rect ListRect() { return {10, 48, kWidth - 10, 300}; }
    // The list's scroll bar, inside its frame at the right.
    static Rect BarRect() { return {ListRect().right - 1 - kBarWidth, ListRect().top + 1, ListRect().right - 1, ListRect().bottom - 1}; }
    static Rect NameRect() { return {84, 310, kWidth - 10, 330}; }
    static Rect OkRect() { return {kWidth - 190, kHeight - 32, kWidth - 110, kHeight - 10}; }
    static Rect CancelRect() { return {kWidth - 100, kHeight - 32, kWidth - 10, kHeight - 10}; }
    int FirstRow() const { return firstRow_; }

private:
    friend class FileDialogRoot;
    bool Accepts(const std::string& name) const;
    std::string Resolve(const std::string& typed) const;
    Outcome Finish(const std::string& path);
    void EnsureVisible();
    // The name field: where the caret before byte index stands from the text's start, the index
    // nearest a point of the box, and the scroll that keeps the caret inside the field (set before
    // each repaint, so a press maps onto the text as it was drawn).
    int NameX(int index) const;
    int NameIndexAt(int x) const;
    void KeepCaretInView();
    bool NameKey(int key, const Platform::ModifierState& modifiers);

    Mode mode_;
    std::string description_;
    std::vector<std::string> patterns_;  // lower-case extensions with their dot
    std::string defaultExtension_;
    std::function<bool(const std::string&)> typeTest_;
    std::function<bool(const std::string&)> confirm_;
    Application* app_ = nullptr;
    std::string folder_;
    std::vector<Entry> entries_;
    int selected_ = -1;
    int firstRow_ = 0;
    TextEntry name_;
    int nameScroll_ = 0;     // pixels of the name scrolled out at the field's left
    bool nameHeld_ = false;  // a press in the field, until its release: moves select
    std::string message_;
    std::string pathName_;
    bool ended_ = false;
    bool redrawAll_ = false;
    int result_ = 2;
};

// The path with "." and ".." worked out and repeated separators dropped, from the text alone.
std::string NormalisePath(const std::string& path);

}  // namespace AppFrame
