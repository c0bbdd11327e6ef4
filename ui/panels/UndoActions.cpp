// The undo actions: what each kind records before and after an edit, and how it puts either back.
#include "ui/panels/Action.h"

#include "lookfiles/PresetList.h"

#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/ToolViews.h"

namespace {

// Undo selects the tool it changes, unless it is the selected one already.
void SelectToolAt(MainPanel& panel, int position) {
    const LookPane* look = panel.GetLookPane();
    if ((look ? look->SelectedIndex() : -1) != position) panel.SelectTool(position);
}

}  // namespace

// ---- The base

void Action::CaptureBefore(MainPanel& panel) { tab = panel.CurrentTab(); }

LookChoice Action::CurrentSelection(MainPanel& panel) {
    LookPane* look = panel.GetLookPane();
    if (!look) return {};
    const LookSelection& selection = LookSelection::Current();
    std::string name;
    PresetList::Instance().GetSelectedLookName(name);
    // A look of a host's own is not in the library: the name it is shown with.
    if (name.empty() && look->GetNameEditor()) look->GetNameEditor()->GetTitle(name);
    return {selection.category, selection.index, name};
}

void Action::RestoreSelection(MainPanel& panel, const LookChoice& choice) {
    LookPane* look = panel.GetLookPane();
    if (!look) return;
    LookSelection& selection = LookSelection::Current();
    selection.category = choice.category;
    selection.index = choice.index;
    std::string name;
    PresetList::Instance().GetSelectedLookName(name);
    if (name.empty()) look->ShowLookName(choice.name.c_str());
    else look->RefreshLookName();
}

void Action::MarkUntitled(MainPanel& panel) {
    selectionBefore = CurrentSelection(panel);
    RestoreSelection(panel, {-2, -2, "Untitled Look"});
}

// ---- Tool values

EditToolParamAction::EditToolParamAction(int toolPosition) { position = toolPosition; }
EditToolParamAction::~EditToolParamAction() = default;

void EditToolParamAction::CaptureBefore(MainPanel& panel) {
    before.reset();
    if (const ToolPane* control = panel.ToolAt(position)) before.reset(control->Snapshot());
    Action::CaptureBefore(panel);
    MarkUntitled(panel);
}

void EditToolParamAction::CaptureAfter(MainPanel& panel) {
    after.reset();
    if (const ToolPane* control = panel.ToolAt(position)) after.reset(control->Snapshot());
    selectionAfter = CurrentSelection(panel);
}

void EditToolParamAction::Restore(MainPanel& panel, const ToolPane* snapshot, const LookChoice& choice) {
    ToolPane* control = panel.ToolAt(position);
    // A control of another kind at the position (the chain changed outside the undo lists) keeps its
    // values: the snapshot's would mean something else there.
    if (control && snapshot && control->toolId == snapshot->toolId) {
        SelectToolAt(panel, position);
        control->RestoreValuesFrom(*snapshot);
    }
    RestoreSelection(panel, choice);
}

void EditToolParamAction::Undo(MainPanel& panel) { Restore(panel, before.get(), selectionBefore); }
void EditToolParamAction::Redo(MainPanel& panel) { Restore(panel, after.get(), selectionAfter); }

// ---- A tool's lamp, or the master bypass

EditToolBypassAction::EditToolBypassAction(int toolPosition) { position = toolPosition; }

std::unique_ptr<EditToolBypassAction> EditToolBypassAction::ForMasterBypass() {
    auto action = std::make_unique<EditToolBypassAction>(0);
    action->master = true;
    return action;
}

void EditToolBypassAction::CaptureBefore(MainPanel& panel) {
    const LookPane* look = panel.GetLookPane();
    if (master) before = !(look && look->IsMasterBypassed());  // the switch has flipped already
    else if (const ToolPane* control = position >= 0 ? panel.ToolAt(position) : nullptr) before = control->bypassed;
    Action::CaptureBefore(panel);
    MarkUntitled(panel);
}

void EditToolBypassAction::CaptureAfter(MainPanel& panel) {
    const LookPane* look = panel.GetLookPane();
    if (master) after = look && look->IsMasterBypassed();
    else if (const ToolPane* control = position >= 0 ? panel.ToolAt(position) : nullptr) after = control->bypassed;
    selectionAfter = CurrentSelection(panel);
}

void EditToolBypassAction::Restore(MainPanel& panel, bool state, const LookChoice& choice) {
    if (master) {
        if (LookPane* look = panel.GetLookPane()) {
            look->SetMasterBypass(state);
            look->OnMasterBypassChanged();
        }
    } else if (ToolPane* control = position >= 0 ? panel.ToolAt(position) : nullptr) {
        // A tool outside the chain has no position to switch back: only the selection returns.
        SelectToolAt(panel, position);
        control->bypassed = state;
        control->ApplyBypass();
    }
    RestoreSelection(panel, choice);
}

void EditToolBypassAction::Undo(MainPanel& panel) { Restore(panel, before, selectionBefore); }
void EditToolBypassAction::Redo(MainPanel& panel) { Restore(panel, after, selectionAfter); }

// ---- The master bypass switch

void EditMasterBypassAction::CaptureBefore(MainPanel& panel) {
    Action::CaptureBefore(panel);
    // The switch has flipped already when its notice begins the action.
    const LookPane* look = panel.GetLookPane();
    before = !(look && look->IsMasterBypassed());
}

void EditMasterBypassAction::CaptureAfter(MainPanel& panel) {
    const LookPane* look = panel.GetLookPane();
    after = look && look->IsMasterBypassed();
}

void EditMasterBypassAction::Undo(MainPanel& panel) {
    if (LookPane* look = panel.GetLookPane()) {
        look->SetMasterBypass(before);
        look->OnMasterBypassChanged();
    }
}

void EditMasterBypassAction::Redo(MainPanel& panel) {
    if (LookPane* look = panel.GetLookPane()) {
        look->SetMasterBypass(after);
        look->OnMasterBypassChanged();
    }
}

// ---- Strength

void EditStrengthAction::CaptureBefore(MainPanel& panel) {
    Action::CaptureBefore(panel);
    before = panel.GetValueByName("Strength");
}
void EditStrengthAction::CaptureAfter(MainPanel& panel) { after = panel.GetValueByName("Strength"); }
// The silent store marks "Strength" changed: the next timer pass posts it to the render thread.
void EditStrengthAction::Undo(MainPanel& panel) { panel.SetValueByName("Strength", before); }
void EditStrengthAction::Redo(MainPanel& panel) { panel.SetValueByName("Strength", after); }

// ---- The chain

EditToolChainAction::EditToolChainAction() : EditToolChainAction(true) {}
EditToolChainAction::EditToolChainAction(bool marksUntitled) : marksUntitled_(marksUntitled) {}
EditToolChainAction::~EditToolChainAction() = default;

void EditToolChainAction::CaptureBefore(MainPanel& panel) {
    before.reset();
    if (const LookPane* look = panel.GetLookPane(); look && look->Chain()) before.reset(look->Chain()->Clone());
    Action::CaptureBefore(panel);
    strengthBefore = panel.GetValueByName("Strength");
    if (marksUntitled_) MarkUntitled(panel);
    else selectionBefore = CurrentSelection(panel);
}

void EditToolChainAction::CaptureAfter(MainPanel& panel) {
    after.reset();
    if (const LookPane* look = panel.GetLookPane(); look && look->Chain()) after.reset(look->Chain()->Clone());
    strengthAfter = panel.GetValueByName("Strength");
    selectionAfter = CurrentSelection(panel);
}

void EditToolChainAction::Restore(MainPanel& panel, const ToolChainView* chain, double strength, const LookChoice& choice) {
    panel.RefreshLookPane();
    if (LookPane* look = panel.GetLookPane(); look && look->Chain() && chain) look->Chain()->CopyFrom(*chain);
    panel.SetValueByName("Strength", strength);
    RestoreSelection(panel, choice);
}

void EditToolChainAction::Undo(MainPanel& panel) { Restore(panel, before.get(), strengthBefore, selectionBefore); }
void EditToolChainAction::Redo(MainPanel& panel) { Restore(panel, after.get(), strengthAfter, selectionAfter); }

// ---- I/O tools

EditIOToolAction::EditIOToolAction() = default;
EditIOToolAction::~EditIOToolAction() = default;

void EditIOToolAction::CaptureBefore(MainPanel& panel) {
    before.reset();
    Action::CaptureBefore(panel);
    before.reset(panel.GetIOTool(tab));
}

void EditIOToolAction::CaptureAfter(MainPanel& panel) {
    after.reset();
    tab = panel.CurrentTab();
    after.reset(panel.GetIOTool(tab));
}

void EditIOToolAction::Restore(MainPanel& panel, const PipelineScope::IOBase* tool) {
    if (!tool) return;  // made on the Look tab: nothing was captured
    panel.SetIOTool(tab, tool);
    if (Pipeline* pipeline = panel.GetPipeline()) {
        pipeline->SetChangeBits(1u << Pipeline::kChangeGeometry);
        // The I/O tabs' views and the picture all follow the tool.
        for (uint32_t kind : {RenderRequest::kInputView, RenderRequest::kOutputView, RenderRequest::kChain})
            pipeline->RequestRender(kind, RenderRequest::kInteractive);
    }
    panel.RefreshIOPanes();
}

void EditIOToolAction::Undo(MainPanel& panel) { Restore(panel, before.get()); }
void EditIOToolAction::Redo(MainPanel& panel) { Restore(panel, after.get()); }
