/*
 * Carries out look, session and Edit-menu commands on the application's active main panel. Each
 * method fetches the panel and its look pane afresh through app_ and tests them for null. It then
 * either queries the panel or posts a command object whose ownership passes to the panel. Saving
 * writes the shown look, with a snapshot of the chain as its icon, into the preset library.
 * Loading reads a preset file, marks the geometry as changed, asks for a final chain render and
 * resets the selection and strength. Session state pairs the library's session file with two
 * registry values, "PixelAspect" as the raw bytes of a double and "SelectedLook" as two integers,
 * which restore reads back in the same form.
 */
#include "app/shell/AppCommands.h"

#include "app/model/HostMode.h"
#include "app/model/Preferences.h"
#include "app/model/Registry.h"
#include "app/shell/DIvazevAVAzer.h"
#include "app/shell/DUrirudADEdu.h"
#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "lookfiles/LookSelection.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Takes ownership of command. Without a panel, the unique_ptr deletes it; with one, release hands
// it over to PostCommand.
void Post(MainPanel* panel, MainPanel::Command* command) {
    std::unique_ptr<MainPanel::Command> owned(command);
    if (panel) panel->PostCommand(owned.release());
}

// The chain's picture for a saved look; null when there is none.
std::unique_ptr<GenericWorld<Int8PixelARGB>> ChainIcon(LookPane* look) {
    if (!look) return nullptr;
    // An App::ExceptionInfo from the snapshot becomes a null icon, so the save goes on without a
    // picture. Exceptions of any other type pass through.
    try {
        return std::unique_ptr<GenericWorld<Int8PixelARGB>>(look->SnapshotChain(false));
    } catch (const App::ExceptionInfo&) {
        return nullptr;
    }
}

// Range accepted for a restored pixel aspect. The 0.0 left by a missing or wrongly sized registry
// value falls below it and is not queued.
constexpr double kLowestAspect = 0.25, kHighestAspect = 3.0;

}  // namespace

// Not cached: the active panel can change between calls.
MainPanel* AppCommands::Panel() const { return app_.ActivePanel(); }

LookPane* AppCommands::Look() const {
    MainPanel* panel = Panel();
    return panel ? panel->GetLookPane() : nullptr;
}

bool AppCommands::CanDeleteSelection() const {
    LookPane* look = Look();
    return look && look->SelectedIndex() >= 0;
}

void AppCommands::PostDeleteCommand() const { Post(Panel(), new MainPanel::DeleteCommand); }

bool AppCommands::CanUndo() const {
    MainPanel* panel = Panel();
    return panel && panel->CanUndo();
}

void AppCommands::PostUndoCommand() const { Post(Panel(), new MainPanel::UndoCommand); }

bool AppCommands::CanRedo() const {
    MainPanel* panel = Panel();
    return panel && panel->CanRedo();
}

void AppCommands::PostRedoCommand() const { Post(Panel(), new MainPanel::RedoCommand); }
void AppCommands::PostClearUndoCommand() const { Post(Panel(), new MainPanel::ClearUndoCommand); }

bool AppCommands::IsLookTabActive() const {
    MainPanel* panel = Panel();
    return panel && panel->CurrentTab() == MainPanel::kLookTab && panel->GetLookPane();
}

void AppCommands::SetInputPaneValue(double value) const {
    MainPanel* panel = Panel();
    if (InputPane* input = panel ? panel->PaneOfTab(MainPanel::kInputTab) : nullptr) input->SetSelectedParameterValue(value);
}

namespace {
// The look as the panel shows it, so that a save never waits for a render.
bool SaveShownLook(const MainPanel& panel, const XFileSpec& location, const PresetList::Image* icon) {
    // When the panel shows no look, SaveLook gets a null look and the strength stays 1.0.
    PipelineScope::Handover look;
    double strength = 1.0;
    const bool shown = panel.CurrentLook(look, strength);
    return PresetList::Instance().SaveLook(location, icon, shown ? &look : nullptr, strength);
}
}  // namespace

int AppCommands::SaveCurrentLook(const XFileSpec& location) const {
    MainPanel* panel = Panel();
    if (!panel) return 0;
    LookPane* look = panel->GetLookPane();
    // The icon lives until the function returns, after the save has used it.
    const std::unique_ptr<GenericWorld<Int8PixelARGB>> icon = ChainIcon(look);
    const int result = SaveShownLook(*panel, location, icon.get()) ? 1 : 0;
    // The save reloaded the library: the tray's items would name looks that are gone.
    if (look) look->RefreshPresetTray();
    return result;
}

void AppCommands::NewLook(bool undoable) const {
    app_.RefreshActiveView();
    MainPanel* panel = Panel();
    if (!panel) return;
    panel->RefreshLookPane();
    // BeginToolChainEdit and CommitAction bracket the strength change and the clearing, making
    // them one undo step. Without undoable, neither change is recorded.
    if (undoable) panel->BeginToolChainEdit();
    if (panel->GetValueByName("Strength") != 100) panel->SetValueByName("Strength", 100);
    panel->ClearToolChain();
    if (undoable) panel->CommitAction();
    // {-1, -1} is the "nothing selected" pair.
    LookSelection::Current() = {-1, -1};
    if (LookPane* look = panel->GetLookPane()) look->HideNameEditor();
}

int AppCommands::ApplyLookFile(const XFileSpec& location) const {
    if (LookPane* look = Look()) look->ApplyLookFile(location.path, true, true);
    // The result does not depend on the outcome of the apply.
    return 0;
}

bool AppCommands::LoadSessionIntoChain(const XFileSpec& location, bool withIOTools, bool byName) const {
    using Kind = LookPreset::PresetFile::Kind;
    LookPreset::PresetFile file;
    // With withIOTools, the input, output and preview tools load along with the chain's tools;
    // otherwise only the chain's tools load.
    const uint32_t mask = withIOTools ? Kind::kTools | Kind::kInputTool | Kind::kOutputTool | Kind::kPreviewTool : Kind::kTools;
    MainPanel* panel = Panel();
    LookPane* look = panel ? panel->GetLookPane() : nullptr;
    // With a look pane, the load goes through it; without one, the file is read directly.
    const bool ok = look ? look->LoadLook(file, location, mask) : file.Load(location, mask);
    if (ok) {
        Pipeline& pipeline = app_.GetPipeline();
        // The geometry bit is set before the request, so the render requested next already carries
        // it.
        pipeline.SetChangeBits(1u << Pipeline::kChangeGeometry);
        pipeline.RequestRender(RenderRequest::kChain, RenderRequest::kFinal);
        if (panel) {
            LookSelection::Current() = {-1, -1};
            if (look) look->HideNameEditor();
            int category = -1, index = -1;
            // Only a non-empty name that the library finds replaces the cleared selection.
            if (byName && !file.name.empty() && PresetList::Instance().FindLookByName(nullptr, file.name.c_str(), category, index)) {
                LookSelection::Current() = {category, index};
                if (look) look->RefreshLookName();
            }
            // The file keeps strength as a fraction, while the panel's "Strength" is in percent:
            // 0.75 becomes 75.
            panel->SetValueByName("Strength", file.strength * 100);
        }
    }
    // Posted whether or not the load succeeded, and queued rather than run at once.
    if (panel) panel->PostCommand(new MainPanel::ClearUndoCommand);
    return ok;
}

void AppCommands::SaveSessionState() const {
    // An editor started for a host shows the host's look: every road here (the theater's start, the
    // close) would hand the user's next start the host's look, aspect and selection.
    if (IsHostMode()) return;
    // A copy of the library's current session spec. An empty path skips the look save below, but
    // the aspect and selection are still written.
    const XFileSpec session = PresetList::CurrentSessionSpec;
    if (MainPanel* panel = Panel(); panel && !session.path.empty()) {
        const std::unique_ptr<GenericWorld<Int8PixelARGB>> icon = ChainIcon(panel->GetLookPane());
        SaveShownLook(*panel, session, icon.get());
    }
    const double aspect = app_.GetPipeline().StoredPixelAspect();
    std::vector<uint8_t> bytes(sizeof aspect);
    // The value is stored little-endian, as the machine keeps it.
    std::memcpy(bytes.data(), &aspect, sizeof aspect);
    WriteRegistryBinary("PixelAspect", bytes);
    const LookSelection selection = LookSelection::Current();
    // Written as category then index; RestoreSessionState accepts exactly these two values.
    WriteRegistryIntArray("SelectedLook", {selection.category, selection.index});
}

void AppCommands::RestoreSessionState() const {
    double aspect = 0.0;
    std::vector<uint8_t> bytes;
    // Only exactly sizeof(double) bytes are taken. Anything else leaves 0.0, which the range check
    // then rejects.
    if (ReadRegistryBinary("PixelAspect", bytes) && bytes.size() == sizeof aspect) std::memcpy(&aspect, bytes.data(), sizeof aspect);
    if (aspect >= kLowestAspect && aspect <= kHighestAspect)
        app_.GetPipeline().QueuePixelAspect(aspect);
    const XFileSpec session = PresetList::CurrentSessionSpec;
    // A session file of size 0 is not loaded. byName is false here because the selection is
    // restored from the registry below.
    if (!session.path.empty() && XFile::GetFileSize(session.path) != 0) LoadSessionIntoChain(session, true, false);
    MainPanel* panel = Panel();
    // At once, not queued: an edit made before the queue runs would lose its step.
    if (panel) panel->ClearUndoList();
    std::vector<int32_t> selection;
    ReadRegistryIntArray("SelectedLook", selection);
    if (selection.size() != 2 || !panel) return;
    // A library changed since the session was saved may no longer hold the look: no name is better
    // than another look's.
    XFileSpec spec;
    // The untitled pair needs no library lookup; any other pair must still name a look file in the
    // library.
    const bool untitled = selection[0] == LookSelection::kUntitled && selection[1] == LookSelection::kUntitled;
    if (untitled || PresetList::Instance().GetLookFileSpec(selection[0], selection[1], spec))
        panel->PostCommand(new MainPanel::SelectLookCommand(selection[0], selection[1], true));
}
