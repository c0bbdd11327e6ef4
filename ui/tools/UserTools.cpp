/*
 * Lets the user name a tool in the chain and save it as a user tool, and turns saved records back
 * into tool controls. OpenNameEditor places a UserToolNameEditor over the name strip and focuses
 * it. When the editor loses focus, it calls CommitUserToolName only if a name character was typed
 * and Return was seen, then removes itself. Committing either saves a new user tool, with an icon
 * cut from the face, or renames the saved one, then asks the Look pane to refresh its tool tray.
 * LoadUserTool reads a record through CustomToolList and MakeUserToolControl rebuilds the control.
 */
#include "ui/tools/UserTools.h"

#include <cctype>
#include <cstring>
#include <new>

#include "app/model/TextCatalog.h"
#include "lookfiles/CustomToolList.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

namespace {
// The name strip is y 102 up to but not including 120; OpenNameEditor covers it and InNameStrip
// tests the same half-open range.
constexpr int kStripTop = 102, kStripBottom = 120;

void Tell(const ToolControl& control, const char* key, const char* english) {
    // Silent when the control has no host.
    if (EditorServices* panel = control.Host()) panel->ShowError(TextCatalog::Instance().Lookup(key, english));
}

void SetName(ToolControl& control, const std::string& text) {
    // Zeroing first and copying at most one byte less than the buffer keeps userName terminated;
    // with a 32-byte buffer a 40-character name keeps its first 31.
    std::memset(control.userName, 0, sizeof control.userName);
    std::memcpy(control.userName, text.data(), std::min(text.size(), sizeof control.userName - 1));
}
}  // namespace

// ---- The name field

UserToolNameEditor::UserToolNameEditor(ControlPane* parent, const Rect& rect)
    : TextEditor(parent, rect, GetFont12_13(), false, ToolControl::kUserNameBytes - 1) {}

bool UserToolNameEditor::AcceptsChar(int key) {
    // isalnum is only defined on unsigned char values (and EOF): wider keys are never name characters.
    if (key < 0 || key > 0x7F) return false;
    return std::isalnum(static_cast<unsigned char>(key)) || key == ' ' || key == '.' || key == '_';
}

void UserToolNameEditor::FocusGained() {
    // Both flags are cleared on each focus, so a commit needs a typed character and Return within
    // the same edit.
    nameTyped = confirmed = false;
    TextEditor::FocusGained();
}

bool UserToolNameEditor::KeyDown(WindowContext* context, int key, const ModifierKeys& keys) {
    if (AcceptsKey(key)) nameTyped = true;
    // Return is counted on both key down and key up.
    if (key == Key::kReturn) confirmed = true;
    return TextEditor::KeyDown(context, key, keys);
}

bool UserToolNameEditor::KeyUp(WindowContext* context, int key, const ModifierKeys& keys) {
    if (key == Key::kReturn) confirmed = true;
    return TextEditor::KeyUp(context, key, keys);
}

void UserToolNameEditor::FocusLost(bool commit) {
    TextEditor::FocusLost(commit);
    auto* owner = dynamic_cast<ToolControl*>(Parent());
    if (!owner) return;
    // Committing before removal lets CommitUserToolName still read the editor's text.
    if (nameTyped && confirmed) owner->CommitUserToolName();
    if (owner->HasChild(this)) owner->RemoveChild(this);
    owner->SetNeedsUpdate(true);
}

// ---- The tool control's side

void ToolControl::OpenNameEditor() {
    // Created once and reused, owned by nameEditor; it is only a child of the control while open.
    if (!nameEditor) nameEditor = std::make_unique<UserToolNameEditor>(nullptr, Rect{});
    nameEditor->SetRect({0, kStripTop, kWidth, kStripBottom});
    // A tool that was never saved starts with the text "Custom".
    nameEditor->SetTitle(userName[0] ? userName : "Custom");
    if (!HasChild(nameEditor.get())) AddChild(nameEditor.get(), true);
    if (TopControlPane* root = RootPane()) root->SetFocusControl(nameEditor.get(), true);
}

bool ToolControl::InNameStrip(int y) { return y >= kStripTop && y < kStripBottom; }

void ToolControl::CloseNameEditor() {
    if (nameEditor && HasChild(nameEditor.get())) RemoveChild(nameEditor.get());
}

void ToolControl::CommitUserToolName() {
    if (!nameEditor) return;
    std::string text;
    nameEditor->GetTitle(text);
    if (text.empty()) return;
    // Truncating to what userName holds makes the duplicate check use the same name that SetName
    // will store.
    text.resize(std::min(text.size(), sizeof userName - 1));
    CustomToolList& library = CustomToolList::Instance();
    if (library.Contains(category, text.c_str())) {
        Tell(*this, "tool.name.duplicate", "There is already an item with that name.");
        return;
    }
    // An empty userName means the tool was never saved, so a new library entry is added; otherwise
    // the saved entry is renamed.
    if (!userName[0]) {
        SetName(*this, text);
        // The face is rendered first so the icon can be cut from it.
        if (faceImage.IsEmpty()) RenderFace(nullptr);
        CustomToolFile::Image icon;
        // Copies a kIconSize square from the face starting at (kIconLeft, kIconTop), 4 bytes per
        // pixel, row by row using the icon's rowBytes. If the face is still empty or allocation
        // fails, the tool is saved without an icon.
        if (!faceImage.IsEmpty() && icon.AllocatePixels(kIconSize, kIconSize, false))
            for (int y = 0; y < kIconSize; ++y)
                std::memcpy(reinterpret_cast<uint8_t*>(icon.pixels) + static_cast<ptrdiff_t>(y) * icon.rowBytes,
                            faceImage.Row(kIconTop + y) + kIconLeft, kIconSize * 4);
        CustomToolList::Failure why = CustomToolList::Failure::kNone;
        // SetName ran first because UserToolRecord reads userName for the record.
        if (!library.AddTool(UserToolRecord(*this), icon.pixels ? &icon : nullptr, &why)) {
            // A name that was not saved must not look saved: the tool stays a plain tool.
            std::memset(userName, 0, sizeof userName);
            Tell(*this, CustomToolList::FailureKey(why), CustomToolList::FailureText(why));
        }
        RenderFace(nullptr);
        SetNeedsUpdate(true);
    } else {
        CustomToolList::Failure why = CustomToolList::Failure::kNone;
        // On a failed rename only a bad name is reported; other failures return quietly and keep
        // the old name.
        if (!library.RenameTool(category, userName, text.c_str(), &why)) {
            if (why == CustomToolList::Failure::kBadName) Tell(*this, CustomToolList::FailureKey(why), CustomToolList::FailureText(why));
            return;
        }
        SetName(*this, text);
        RenderFace(nullptr);
        SetNeedsUpdate(true);
    }
    // Refreshing the tray lists the new or renamed tool.
    if (EditorServices* panel = Host())
        if (LookPane* look = panel->GetLookPane()) look->RefreshToolTray();
}

// ---- Records

CustomToolFile::Tool UserToolRecord(const ToolControl& control) {
    CustomToolFile::Tool record;
    std::memcpy(record.name, control.userName, std::min(sizeof record.name - 1, sizeof control.userName));
    record.toolId = control.toolId;
    record.category = control.category;
    // Values are stored in parameter order, entry i being ToolValue(i).
    for (int i = 0; i < control.Count(); ++i) record.values.push_back(control.ToolValue(i));
    return record;
}

ToolControl* MakeUserToolControl(ControlPane* parent, const Rect& rect, const CustomToolFile::Tool& record, Pipeline* pipeline) {
    ToolControl* control = CreateChainToolControl(parent, rect, record.toolId, pipeline);
    if (!control) return nullptr;
    control->DeclareParameters();
    // Only as many values as both sides have are applied; with a longer or shorter record, the
    // extra parameters stay as DeclareParameters set them.
    for (int i = 0; i < control->Count() && i < static_cast<int>(record.values.size()); ++i)
        control->SetToolValue(i, record.values[static_cast<size_t>(i)]);
    // Loaded values should not leave the control marked as changed.
    control->ClearChanged();
    control->category = record.category;
    std::memset(control->userName, 0, sizeof control->userName);
    // strnlen bounds the copy by the record's name length and by userName's size less its
    // terminator.
    std::memcpy(control->userName, record.name, strnlen(record.name, sizeof control->userName - 1));
    control->SetTitle(control->userName);
    return control;
}

ToolControl* LoadUserTool(ControlPane* parent, const Rect& rect, int category, int k, Pipeline* pipeline, std::string* unreadable) {
    XFileSpec spec;
    if (!CustomToolList::Instance().GetFileSpec(category, k, spec)) return nullptr;
    CustomToolFile file;
    std::unique_ptr<CustomToolFile::Tool> record;
    // Out of memory returns null without reporting a path; any other exception leaves record
    // empty, so the path is reported as unreadable below.
    try {
        record = file.Load(spec);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (...) {
    }
    if (!record) {
        if (unreadable) *unreadable = spec.path;
        return nullptr;
    }
    return MakeUserToolControl(parent, rect, *record, pipeline);
}
