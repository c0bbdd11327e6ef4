/*
 * Runs a modal open or save-as file chooser inside the main window, drawn over a dimmed picture of
 * what the window showed. DoModal builds a FileDialogRoot pane tree and then loops on window
 * events. Presses and drags on the list's scroll bar go through the tree, whose NotifyCommand
 * writes firstRow_. All other events go to HandleEvent, which edits the name field, moves the
 * selection, or calls Accept and Cancel. Accept resolves the typed name: it either opens a folder,
 * which refills entries_ through OpenFolder, or hands a path to Finish, which checks it and sets
 * pathName_, ended_ and result_. Before every repaint, KeepCaretInView and SyncBar bring
 * nameScroll_ and the bar into line with the state.
 */
#include "ui/frame/FileDialog.h"

#include "ui/frame/Application.h"
#include "ui/frame/Dialog.h"
#include "ui/frame/FrameWindow.h"
#include "ui/frame/View.h"
#include "app/model/TextCatalog.h"
#include "platform/files/Directory.h"
#include "platform/fs/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/text/Utf8.h"
#include "platform/window/Window.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowContext.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace AppFrame {

namespace {
// Fill colours for the list and name fields, the selection band, plain text, folder rows and their
// shape, and the message line.
constexpr uint32_t kFieldColour = 0xFF1A1A1A;
constexpr uint32_t kSelectedColour = 0xFF4A5E7A;
constexpr uint32_t kTextColour = 0xFFE6E6E6;
constexpr uint32_t kFolderColour = 0xFFE8C872;
constexpr uint32_t kErrorColour = 0xFFFF8A7A;


// Lowers each byte on its own; the cast to unsigned char keeps bytes above 127 valid for tolower.
// It serves case-insensitive extension matching and sorting.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Returns the text after the last '/', or the whole path when there is none; "a/b/" gives an empty
// name.
std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns "." when there is no slash and "/" for a name directly under the root. For example, "/x"
// gives "/" and "a/b" gives "a".
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name field's text starts this far inside the field's frame.
constexpr int kNameInset = 4;

// Every measurement of the name text goes through this labeler in the font DrawBox draws it with,
// so caret and selection positions match the drawn glyphs.
Labeler& NameLabeler() {
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    return labeler;
}

// Centres the box in the window, rounding down; left and top go negative when the window is
// smaller than the box.
Rect BoxIn(int windowWidth, int windowHeight) {
    const int left = (windowWidth - FileDialog::kWidth) / 2, top = (windowHeight - FileDialog::kHeight) / 2;
    return {left, top, left + FileDialog::kWidth, top + FileDialog::kHeight};
}
}  // namespace

// Drops empty and "." segments and folds each ".." into the segment before it. "/a/./b/../c/"
// gives "/a/c", "../x/.." gives "..", "/.." gives "/" and "" gives ".".
std::string NormalisePath(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t i = 0;
    // Runs until i passes the end, so the segment after the last slash is taken; min turns npos
    // into the end.
    while (i <= path.size()) {
        const size_t slash = std::min(path.find('/', i), path.size());
        const std::string part = path.substr(i, slash - i);
        i = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." cancels the last real segment. Above the root of an absolute path it is
            // dropped; at the head of a relative path it is kept.
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? "/" : "") + parts[k];
    return out.empty() ? "." : out;
}

// The window while the dialog runs: a dimmed picture of what it showed, and the box.
class FileDialogRoot : public TopControlPane {
public:
    // The scroll pane is one pixel inside the list's frame, so the frame DrawBox strokes stays
    // visible. rows_ starts at 1 x 1 and gets its real height from SyncBar.
    FileDialogRoot(FileDialog& dialog, const Rect& rect, std::vector<uint32_t> picture, int width, int height)
        : TopControlPane(rect), dialog_(dialog), picture_(std::move(picture)), pictureWidth_(width), pictureHeight_(height) {
        // The library column's scroll pane gives the list its bar. The dialog draws the rows itself
        // and moves by whole rows: the pane's content is an empty pane as tall as the rows.
        const Rect box = BoxIn(rect.Width(), rect.Height());
        const Rect list = FileDialog::ListRect().Offset(box.left, box.top);
        scroller_ = NewPane<ScrollPane>(this, Rect{list.left + 1, list.top + 1, list.right - 1, list.bottom - 1}, 0,
                                        FileDialog::kBarWidth, 0x00000000, false);
        AddChild(scroller_, true);
        rows_ = NewPane<ControlPane>(scroller_->GetViewPane(), Rect{0, 0, 1, 1});
        scroller_->AddContent(rows_);
    }

    void DeclareParameters() override {}

    // The bar to the dialog's entries and first row; before each repaint, with no window context
    // attached, so that it draws nothing by itself.
    void SyncBar() {
        const FileDialog& d = dialog_;
        const int rows = FileDialog::ListRect().Height() / FileDialog::kRowHeight;
        Rect view;
        scroller_->ViewRect(view);
        // The rows below the last whole one are slack, so that the range ends on the last first row.
        const int slack = std::max(0, view.Height() - rows * FileDialog::kRowHeight);
        // Content height is the rows plus the slack. Say the list is 292 pixels high, its view 290
        // and rows 20: 14 whole rows fit and the slack is 10. The content for n entries is
        // n*20+10, so the largest scroll is (n-14)*20, which puts entry n-14 first.
        rows_->SetRect({0, 0, view.Width(), static_cast<int>(d.entries_.size()) * FileDialog::kRowHeight + slack});
        scroller_->LayoutChildren();
        // Keyboard and wheel changes to firstRow_ reach the bar here, because HandleEvent changes
        // only the dialog's state.
        scroller_->SetScrollY(d.firstRow_ * FileDialog::kRowHeight);
    }

    int NotifyCommand(ControlPane* sender) override {
        // The bar moved the pane: the list follows to the nearest whole row.
        if (sender == scroller_) dialog_.firstRow_ = (scroller_->ScrollY() + FileDialog::kRowHeight / 2) / FileDialog::kRowHeight;
        return 1;
    }

    // clip is in the root's coordinates and offset is where clip's top-left lands in the buffer.
    // The box is shifted by their difference, and area is the part of the buffer being painted.
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        DrawDimmedPicture(buffer, clip, offset, picture_, pictureWidth_, pictureHeight_);
        const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
        const Rect box = BoxIn(GetRect().Width(), GetRect().Height()).Offset(offset.x - clip.left, offset.y - clip.top);
        DrawBox(buffer, box, area);
    }

private:
    void DrawBox(ImageBuffer& buffer, const Rect& b, const Rect& area) {
        const FileDialog& d = dialog_;
        // Every rectangle from FileDialog's layout getters is relative to the box and is moved to
        // the buffer here.
        auto at = [&](const Rect& r) { return r.Offset(b.left, b.top); };
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont10_13());
        auto text = [&](const std::string& s, const Rect& r, int align, uint32_t colour) {
            labeler.DrawText(buffer, s, at(r), align, colour, ColorBlack, true, &area, 256);
        };
        DrawDialogFrame(buffer, b, area, d.mode_ == FileDialog::kOpen ? CatalogText("dlg.file.open", "Open") : CatalogText("dlg.file.save", "Save As"));
        // The font is set again after the frame, so the texts below are in the name font whatever
        // the frame drawing left selected.
        labeler.SetFont(GetFont10_13());
        text(std::string(CatalogText("dlg.file.folder", "Folder:")) + " " + d.folder_, {10, 26, FileDialog::kWidth - 10, 44},
             Labeler::kLeft, kTextColour);

        const Rect list = at(FileDialog::ListRect());
        buffer.FillRect(list.left, list.top, list.right, list.bottom, kFieldColour, 256, &area);
        buffer.FrameRect(list, ColorGray76, 1, 256, &area);
        // Row drawing is clipped to both the list and the painted area, so a long name cannot
        // spill out of the field.
        const Rect listArea = Intersect(area, list);
        // Only whole rows are drawn, starting at firstRow_; the loop stops early when the entries
        // run out.
        const int rows = FileDialog::ListRect().Height() / FileDialog::kRowHeight;
        for (int r = 0; r < rows; ++r) {
            const int index = d.firstRow_ + r;
            if (index >= static_cast<int>(d.entries_.size())) break;
            const FileDialog::Entry& e = d.entries_[static_cast<size_t>(index)];
            // The 1 skips the list's frame line.
            const int y = list.top + 1 + r * FileDialog::kRowHeight;
            if (index == d.selected_)
                buffer.FillRect(list.left + 1, y, list.right - 1 - FileDialog::kBarWidth, y + FileDialog::kRowHeight, kSelectedColour,
                                256, &listArea);
            if (e.folder) {
                // A small folder shape before the name.
                buffer.FillRect(list.left + 6, y + 4, list.left + 11, y + 6, kFolderColour, 256, &listArea);
                buffer.FillRect(list.left + 6, y + 6, list.left + 18, y + 13, kFolderColour, 256, &listArea);
            }
            labeler.DrawText(buffer, e.folder ? e.name + "/" : e.name,
                             {list.left + 24, y, list.right - 4 - FileDialog::kBarWidth, y + FileDialog::kRowHeight},
                             Labeler::kLeft, e.folder ? kFolderColour : kTextColour, ColorBlack, true, &listArea, 256);
        }

        text(CatalogText("dlg.file.name", "File name:"), {10, 310, 84, 330}, Labeler::kLeft, kTextColour);
        const Rect name = at(FileDialog::NameRect());
        buffer.FillRect(name.left, name.top, name.right, name.bottom, kFieldColour, 256, &area);
        buffer.FrameRect(name, ColorGray128, 1, 256, &area);
        // Clipping to the field's inside keeps text scrolled by nameScroll_ from overdrawing the
        // frame.
        const Rect nameArea = Intersect(area, {name.left + 1, name.top + 1, name.right - 1, name.bottom - 1});
        const TextEntry& field = d.name_;
        // Shifting the text left by nameScroll_ is what keeps the caret inside the field;
        // KeepCaretInView sets that amount before each paint.
        const int textLeft = name.left + kNameInset - d.nameScroll_;
        if (field.length != 0)
            buffer.FillRect(textLeft + d.NameX(field.Low()), name.top + 3, textLeft + d.NameX(field.High()), name.bottom - 3,
                            kSelectedColour, 256, &nameArea);
        labeler.DrawText(buffer, field.text, {textLeft, name.top, name.right, name.bottom}, Labeler::kLeft, kTextColour, ColorBlack,
                         true, &nameArea, 256);
        if (field.length == 0) {
            const int caret = textLeft + d.NameX(field.anchor);
            buffer.FillRect(caret, name.top + 3, caret + 1, name.bottom - 3, kTextColour, 256, &nameArea);
        }

        text(std::string(CatalogText("dlg.file.type", "Files of type:")) + " " + d.description_, {10, 336, FileDialog::kWidth - 10, 354},
             Labeler::kLeft, kTextColour);
        // message_ holds the last refusal or listing failure; typing and opening a folder clear
        // it.
        text(d.message_, {10, 358, FileDialog::kWidth - 10, 376}, Labeler::kLeft, kErrorColour);

        // Pass 0 draws the OK button, labelled Open or Save by mode; pass 1 draws Cancel.
        for (int button = 0; button < 2; ++button) {
            const Rect r = at(button ? FileDialog::CancelRect() : FileDialog::OkRect());
            buffer.FillRect(r.left, r.top, r.right, r.bottom, button ? 0xFF353535 : 0xFF3C4A5C, 256, &area);
            buffer.FrameRect(r, ColorGray128, 1, 256, &area);
            const char* label = button ? CatalogText("dlg.file.cancel", "Cancel")
                                       : (d.mode_ == FileDialog::kOpen ? CatalogText("dlg.file.open", "Open") : CatalogText("dlg.file.save.ok", "Save"));
            labeler.DrawText(buffer, label, r, Labeler::kCentre, kTextColour, ColorBlack, true, &area, 256);
        }
    }

    FileDialog& dialog_;
    std::vector<uint32_t> picture_;
    int pictureWidth_, pictureHeight_;
    ScrollPane* scroller_ = nullptr;  // owned by the tree
    ControlPane* rows_ = nullptr;
};

// The filter has the form "description|patterns|...", and only its first two fields are read.
// "Images|*.PNG;*.jpg" gives description "Images" and patterns ".png" and ".jpg". Patterns not
// starting with "*." are ignored. With no '|', the whole filter is the description and there are
// no patterns.
FileDialog::FileDialog(Mode mode, const std::string& filter, std::string defaultExtension)
    : mode_(mode), defaultExtension_(std::move(defaultExtension)) {
    const size_t bar = filter.find('|');
    description_ = filter.substr(0, bar);
    if (bar != std::string::npos) {
        const std::string list = filter.substr(bar + 1, filter.find('|', bar + 1) - bar - 1);
        size_t i = 0;
        while (i <= list.size()) {
            const size_t semi = std::min(list.find(';', i), list.size());
            std::string pattern = list.substr(i, semi - i);
            i = semi + 1;
            if (pattern.rfind("*.", 0) == 0) patterns_.push_back(Lower(pattern.substr(1)));
        }
    }
}

FileDialog::~FileDialog() = default;

// A set type test overrides the patterns. Otherwise the match is a case-insensitive suffix, and
// the name must be longer than the pattern, so ".png" alone does not match ".png". No patterns
// accepts every name.
bool FileDialog::Accepts(const std::string& name) const {
    if (typeTest_) return typeTest_(name);
    const std::string lower = Lower(name);
    for (const std::string& p : patterns_)
        if (lower.size() > p.size() && lower.compare(lower.size() - p.size(), p.size(), p) == 0) return true;
    return patterns_.empty();
}

// The folder comes from the path only when the path holds a '/' and names an existing directory;
// otherwise the current directory is used. If that lookup fails, an empty folder reaches
// OpenFolder and normalises to ".".
void FileDialog::SetInitialPath(const std::string& path) {
    std::string folder = path.empty() ? std::string() : ParentOf(path);
    if (path.find('/') == std::string::npos) folder.clear();
    if (folder.empty() || !Platform::IsDirectory(folder)) {
        std::error_code error;
        folder = std::filesystem::current_path(error).string();
    }
    OpenFolder(folder);
    // A path ending in '/' proposes no name.
    name_.text = path.empty() || path.back() == '/' ? std::string() : BaseName(path);
    // The proposed name stands selected: what the user types replaces it.
    name_.SelectAll();
}

// On a listing failure only message_ changes, so the previous folder and its entries stay shown.
void FileDialog::OpenFolder(const std::string& folder) {
    std::vector<Platform::DirectoryEntry> listed;
    const std::string normal = NormalisePath(folder);
    if (!Platform::ListDirectory(normal, listed)) {
        message_ = std::string(CatalogText("dlg.file.nolist", "This folder cannot be opened:")) + " " + normal;
        return;
    }
    folder_ = normal;
    entries_.clear();
    // ".." heads every listing except the root's, so the user can always go up.
    if (folder_ != "/") entries_.push_back({"..", true});
    std::vector<Entry> folders, files;
    for (const Platform::DirectoryEntry& e : listed) {
        if (e.name.empty() || e.name[0] == '.') continue;  // hidden entries stay hidden
        // Folders are always listed; files only when the filter accepts them.
        if (e.isDirectory) folders.push_back({e.name, true});
        else if (Accepts(e.name)) files.push_back({e.name, false});
    }
    // Orders names case-insensitively, breaking ties by bytes, so "a" comes before "B" and "A"
    // before "a".
    auto byName = [](const Entry& a, const Entry& b) { return Lower(a.name) < Lower(b.name) || (Lower(a.name) == Lower(b.name) && a.name < b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    // A fresh listing starts unselected and scrolled to the top.
    selected_ = -1;
    firstRow_ = 0;
    message_.clear();
}

void FileDialog::EnsureVisible() {
    const int rows = ListRect().Height() / kRowHeight;
    // With no selection (-1), this only resets the list to its top. Otherwise it scrolls just far
    // enough: with 14 rows, first row 0 and selection 20, the first row becomes 7.
    if (selected_ < firstRow_) firstRow_ = std::max(0, selected_);
    if (selected_ >= firstRow_ + rows) firstRow_ = selected_ - rows + 1;
}

void FileDialog::Select(int index) {
    // Out-of-range indexes are ignored, so Up on the first row and Down on the last do nothing.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    selected_ = index;
    EnsureVisible();
    // Picking a file proposes its name, selected; picking a folder leaves the typed name alone.
    if (!entries_[static_cast<size_t>(index)].folder) {
        name_.text = entries_[static_cast<size_t>(index)].name;
        name_.SelectAll();
    }
}

// Decodes the UTF-8 text and drops control characters, DEL and invalid sequences before inserting
// each code point.
void FileDialog::TypeText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const char32_t c = Utf8::Next(text, i);
        if (c >= 32 && c != 127 && c != Utf8::kInvalid) name_.Insert(c);
    }
    // Typing clears a stale refusal message.
    message_.clear();
}

// Returns the pixel x of a byte index in the name. It measures the text through the character and
// subtracts that character's advance, so kerning against the previous character is included. An
// index at or past the end gives the full text width; a negative index counts as 0.
int FileDialog::NameX(int index) const {
    const Labeler& labeler = NameLabeler();
    const std::string_view text = name_.text;
    if (index >= name_.Size()) return labeler.TextWidth(text);
    // Where the character at index is drawn: kerning may pull it toward the one before.
    size_t next = static_cast<size_t>(std::max(index, 0));
    const char32_t c = Utf8::Next(text, next);
    return labeler.TextWidth(text.substr(0, next)) - labeler.Advance(c);
}

// x is box-relative, like every layout rectangle here. The loop returns the boundary nearer the
// click: a character spanning 10 to 20 has its split at (10+20+1)/2 = 15, so x 14 goes before it
// and 15 after it.
int FileDialog::NameIndexAt(int x) const {
    const int at = x - NameRect().left - kNameInset + nameScroll_;
    int left = 0;
    for (int i = 0; i < name_.Size();) {
        const int next = static_cast<int>(Utf8::NextBoundary(name_.text, static_cast<size_t>(i)));
        const int right = NameX(next);
        if (at < (left + right + 1) / 2) return i;
        left = right;
        i = next;
    }
    return name_.Size();
}

// The caret is the selection's moving end, anchor plus length. For example, with 100 pixels
// inside, a caret at 130 and no scroll, nameScroll_ becomes 30.
void FileDialog::KeepCaretInView() {
    const int inside = NameRect().Width() - 2 * kNameInset;
    const int caret = NameX(name_.anchor + name_.length);
    if (caret - nameScroll_ > inside) nameScroll_ = caret - inside;
    if (caret < nameScroll_) nameScroll_ = caret;
    // No blank beyond the text's end while there is text scrolled out at the left.
    nameScroll_ = std::clamp(nameScroll_, 0, std::max(0, NameX(name_.Size()) - inside));
}

// Expects a non-empty name, which Accept ensures. "~" and "~/..." expand only when HOME is set and
// non-empty; otherwise they, like any relative name, are joined to the shown folder.
std::string FileDialog::Resolve(const std::string& typed) const {
    if (typed[0] == '/') return NormalisePath(typed);
    if (typed == "~" || typed.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home && *home) return NormalisePath(std::string(home) + typed.substr(1));
    }
    return NormalisePath(Platform::JoinPath(folder_, typed));
}

// Trailing spaces are trimmed. An empty name falls back to the selected entry: with nothing
// selected, nothing happens; a selected folder is opened; a selected file's name is used.
FileDialog::Outcome FileDialog::Accept() {
    std::string typed = name_.text;
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) {
        if (selected_ < 0) return Outcome::Kept;
        const Entry& e = entries_[static_cast<size_t>(selected_)];
        if (e.folder) {
            OpenFolder(Platform::JoinPath(folder_, e.name));
            return Outcome::Navigated;
        }
        typed = e.name;
    }
    const std::string path = Resolve(typed);
    if (Platform::IsDirectory(path)) {
        OpenFolder(path);
        // Resolve and OpenFolder normalise the path the same way, so equality means the folder
        // really opened, and the name is cleared for the next choice.
        if (folder_ == path) name_ = {};
        else name_.SelectAll();  // the folder could not be opened
        return Outcome::Navigated;
    }
    const Outcome outcome = Finish(path);
    // A refused name is said, and stands selected: what the user types next replaces it.
    if (outcome == Outcome::Refused) name_.SelectAll();
    return outcome;
}

// Open mode needs an existing file that the filter accepts.
FileDialog::Outcome FileDialog::Finish(const std::string& chosen) {
    std::string path = chosen;
    const std::string name = BaseName(path);
    if (mode_ == kOpen) {
        if (!Platform::FileExists(path)) {
            message_ = std::string(CatalogText("dlg.file.missing", "There is no such file:")) + " " + name;
            return Outcome::Refused;
        }
        if (!Accepts(name)) {
            message_ = std::string(CatalogText("dlg.file.badtype", "Only these files can be used:")) + " " + description_;
            return Outcome::Refused;
        }
    } else {
        // A name without an extension gets the default one.
        if (name.find('.') == std::string::npos || name.back() == '.') {
            if (name.back() == '.') path.pop_back();
            path += defaultExtension_;
        }
        if (!Accepts(BaseName(path))) {
            message_ = std::string(CatalogText("dlg.file.badtype", "Only these files can be used:")) + " " + description_;
            return Outcome::Refused;
        }
        const std::string folder = ParentOf(path);
        // The parent folder must allow creating a file, and an existing target must pass
        // CheckReplaceable before the user is even asked.
        if (!Platform::CanCreateIn(folder)) {
            message_ = std::string(CatalogText("dlg.file.nowrite", "This folder cannot be written to:")) + " " + folder;
            return Outcome::Refused;
        }
        if (Platform::FileExists(path) || Platform::IsDirectory(path)) {
            if (FileIO::CheckReplaceable(path.c_str()) != 0) {
                message_ = std::string(CatalogText("dlg.file.noreplace", "This file cannot be replaced:")) + " " + BaseName(path);
                return Outcome::Refused;
            }
            // A set confirm callback answers instead of the message box. The box defaults to
            // Cancel, so Enter does not overwrite.
            const bool replace = confirm_ ? confirm_(path)
                                          : MessageBox(app_,
                                                       BaseName(path) + " " +
                                                           CatalogText("dlg.file.replace", "already exists. Do you want to replace it?"),
                                                       true, true) == Dialog::kOk;
            // Only the message box draws over the window, so only then does the whole window get
            // repainted.
            redrawAll_ = !confirm_;
            // Declining keeps the dialog open with no message.
            if (!replace) return Outcome::Kept;
        }
    }
    // A chosen path ends the loop in DoModal with kOk.
    pathName_ = path;
    ended_ = true;
    result_ = Dialog::kOk;
    return Outcome::Done;
}

void FileDialog::Cancel() {
    ended_ = true;
    result_ = Dialog::kCancel;
}

// Returns true only for keys that edit the name; those then skip the list keys. Shift with a
// movement key extends the selection. A plain 'A' returns false and arrives as a Character event
// instead.
bool FileDialog::NameKey(int key, const Platform::ModifierState& modifiers) {
    namespace VK = Platform::VirtualKey;
    switch (key) {
    case VK::Back: name_.DeleteBackward(); break;
    case VK::Delete: name_.DeleteForward(); break;
    case VK::Left: name_.MoveLeft(modifiers.shift); break;
    case VK::Right: name_.MoveRight(modifiers.shift); break;
    case VK::Home: name_.MoveTo(0, modifiers.shift); break;
    case VK::End: name_.MoveTo(name_.Size(), modifiers.shift); break;
    case 'A':
        if (!modifiers.control) return false;
        name_.SelectAll();
        break;
    default: return false;
    }
    return true;
}

// Converts window coordinates to box coordinates, which the layout rectangles use.
void FileDialog::HandleEvent(const Platform::WindowEvent& event, int windowWidth, int windowHeight,
                             const Platform::ModifierState& modifiers) {
    using Platform::WindowEventKind;
    namespace VK = Platform::VirtualKey;
    const Rect box = BoxIn(windowWidth, windowHeight);
    const Point p{event.x - box.left, event.y - box.top};
    switch (event.kind) {
    case WindowEventKind::KeyDown:
        if (NameKey(event.key, modifiers)) break;
        switch (event.key) {
        case VK::Return: Accept(); break;
        case VK::Escape: Cancel(); break;
        // Up with no selection selects the first entry.
        case VK::Up: Select(selected_ < 0 ? 0 : selected_ - 1); break;
        case VK::Down: Select(selected_ + 1); break;
        // Page keys move by one list's worth of whole rows. With no selection, Next lands on the
        // last row of the first page; an empty list ignores it.
        case VK::Prior: Select(std::max(0, selected_ - ListRect().Height() / kRowHeight)); break;
        case VK::Next:
            Select(std::min(static_cast<int>(entries_.size()) - 1, selected_ + ListRect().Height() / kRowHeight));
            break;
        default: break;
        }
        break;
    case WindowEventKind::Character:
        // Keypad and typed characters come as code points and are re-encoded to UTF-8 for
        // TypeText.
        if (event.key >= 32 && event.key != 127) {
            std::string typed;
            if (Utf8::Append(typed, static_cast<char32_t>(event.key))) TypeText(typed);
        }
        break;
    case WindowEventKind::MouseDown:
        if (event.button != 1) break;
        if (NameRect().Contains(p)) {
            name_.Press(NameIndexAt(p.x), event.doubleClick, modifiers.shift);
            // A double-click in the name field does not start a drag selection.
            nameHeld_ = !event.doubleClick;
        } else if (ListRect().Contains(p) && !BarRect().Contains(p)) {
            // The 1 skips the frame line; clicks below the last entry do nothing.
            const int index = firstRow_ + (p.y - ListRect().top - 1) / kRowHeight;
            if (index < static_cast<int>(entries_.size())) {
                Select(index);
                if (event.doubleClick) {
                    // Clearing the name makes Accept use the double-clicked folder instead of a
                    // typed name; for a file, Select has already put its name in.
                    if (entries_[static_cast<size_t>(index)].folder) name_ = {};
                    Accept();
                }
            }
        } else if (OkRect().Contains(p)) {
            Accept();
        } else if (CancelRect().Contains(p)) {
            Cancel();
        }
        break;
    case WindowEventKind::MouseMove:
        if (nameHeld_) name_.ExtendTo(NameIndexAt(p.x));
        break;
    case WindowEventKind::MouseUp:
    // A button release or focus loss ends any drag in the name field.
    case WindowEventKind::FocusLost: nameHeld_ = false; break;
    case WindowEventKind::Wheel:
        if (ListRect().Contains(p)) {
            const int rows = ListRect().Height() / kRowHeight;
            const int most = std::max(0, static_cast<int>(entries_.size()) - rows);
            // A delta of 120 moves three rows, toward the top when positive, clamped so the last
            // page stays full.
            firstRow_ = std::clamp(firstRow_ - event.wheelDelta / 40, 0, most);
        }
        break;
    default: break;
    }
}

int FileDialog::DoModal(Application& app) {
    // Kept so that Finish can show the replace question.
    app_ = &app;
    // When no folder was opened beforehand, the text given as the name is used as the starting
    // path.
    if (folder_.empty()) SetInitialPath(name_.text);
    ModalScene scene = TakeModalScene(app);
    Platform::Window* window = scene.window;
    if (!window) return Dialog::kCancel;
    const int w = scene.width, h = scene.height;
    ended_ = false;
    result_ = Dialog::kCancel;
    {
        // The root lives only inside this block, so its panes are gone before the view takes the
        // window back.
        FileDialogRoot root(*this, {0, 0, w, h}, std::move(scene.picture), scene.pictureWidth, scene.pictureHeight);
        // Each paint first brings the caret scroll and the bar into line with the state. The
        // window context is attached only for the paint, so SyncBar's own changes draw nothing.
        auto repaint = [&](const Rect& r) {
            KeepCaretInView();
            root.SyncBar();
            WindowContext context(window);
            root.AttachWindowContext(&context);
            root.RepaintRect(r);
            root.DetachWindowContext();
            window->Present();
        };
        repaint({0, 0, w, h});
        const Rect bar = BarRect().Offset(BoxIn(w, h).left, BoxIn(w, h).top);
        bool barHeld = false;
        Platform::WindowEvent event;
        while (!ended_) {
            // Waits at most 50 ms per try, then checks ended_ again.
            if (!window->WaitEvent(event, 50)) continue;
            if (event.kind == Platform::WindowEventKind::Close || event.kind == Platform::WindowEventKind::Quit) {
                Cancel();
                // A quit request is posted on to the application, so it still closes after the
                // dialog returns kCancel.
                if (event.kind == Platform::WindowEventKind::Quit) app.PostClose();
                break;
            }
            // A press on the bar, and the moves and the release after it, go to the bar through the tree.
            const bool onBar = event.kind == Platform::WindowEventKind::MouseDown && event.button == 1 && bar.Contains({event.x, event.y});
            // Once the bar has been pressed, moves and the release go to the tree even outside the
            // bar, so a drag keeps working; NotifyCommand turns them into firstRow_.
            if (barHeld || onBar) {
                root.SyncBar();
                WindowContext context(window);
                root.AttachWindowContext(&context);
                if (onBar) barHeld = root.OnMouseDown(event.x, event.y, {}, false, 0);
                else if (event.kind == Platform::WindowEventKind::MouseMove) root.OnMouseMove(event.x, event.y, event.dx, event.dy, {}, 0);
                else if (event.kind == Platform::WindowEventKind::MouseUp) {
                    root.OnMouseUp(event.x, event.y, 0);
                    barHeld = false;
                }
                root.DetachWindowContext();
                if (event.kind == Platform::WindowEventKind::MouseDown || event.kind == Platform::WindowEventKind::MouseMove ||
                    event.kind == Platform::WindowEventKind::MouseUp) {
                    repaint(BoxIn(w, h));
                    continue;
                }
            }
            // Timers, key releases and moves without a name drag need neither handling nor a
            // repaint.
            if (event.kind == Platform::WindowEventKind::Timer || event.kind == Platform::WindowEventKind::KeyUp ||
                (event.kind == Platform::WindowEventKind::MouseMove && !nameHeld_))
                continue;
            // A paint request from the window asks for the whole picture, not just the box.
            redrawAll_ = event.kind == Platform::WindowEventKind::Paint;
            HandleEvent(event, w, h, window->Modifiers());
            // The replace question's box drew over the window; the whole picture comes back then.
            if (!ended_) repaint(redrawAll_ ? Rect{0, 0, w, h} : BoxIn(w, h));
        }
    }
    // The window goes back to the application. When the main frame has an active view, the view is
    // set as the input window again, its 20 ms timer restarts and it draws over the dialog's last
    // picture.
    window->ClaimKeyPresses();
    if (View* view = app.MainWindow()->GetActiveView()) {
        SetInputWindow(window);
        window->StartTimer(20);
        view->OnDraw();
    }
    return result_;
}

}  // namespace AppFrame
