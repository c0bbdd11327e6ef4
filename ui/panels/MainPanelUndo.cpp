// The main panel's undo and redo lists, its command queue and the actions it makes itself.
#include "app/model/TextCatalog.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/LookSelection.h"
#include "lookfiles/PresetList.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/ToolViews.h"

#include <memory>
#include <new>

void MainPanel::BeginAction(std::unique_ptr<Action> action) {
    pending_ = std::move(action);
    if (!pending_) return;
    try {
        pending_->CaptureBefore(*this);
    } catch (const std::bad_alloc&) {
        pending_.reset();  // a step without its "before" would undo to nothing
        UndoStepLost();
    }
}

void MainPanel::UndoStepLost() {
    ShowError(WithReason(CatalogText("err.undo.step", "This change cannot be undone."), OutOfMemoryReason()));
}

void MainPanel::BeginToolChainEdit() { BeginAction<EditToolChainAction>(); }

void MainPanel::BeginSelectPresetAction() { BeginAction<SelectPresetAction>(); }

void MainPanel::CommitAction() {
    if (!pending_) return;
    if (static_cast<int>(undo_.size()) >= kUndoLimit) undo_.pop_back();
    undo_.push_front(std::move(pending_));
    redo_.clear();
}

bool MainPanel::CanUndo() const {
    return (pending_ && pending_->tab == currentTab_) || (!undo_.empty() && undo_.front()->tab == currentTab_);
}
bool MainPanel::CanRedo() const { return !redo_.empty() && redo_.front()->tab == currentTab_; }

// The trackball mode may last long: an undo there takes back the motion so far, at once.
bool MainPanel::EditUnderWay() const { return pending_ && (CapturedPane() || FocusControl()); }

void MainPanel::Undo() {
    if (undo_.empty()) return;
    std::unique_ptr<Action> action = std::move(undo_.front());
    undo_.pop_front();
    action->CaptureAfter(*this);
    action->Undo(*this);
    redo_.push_front(std::move(action));
}

void MainPanel::Redo() {
    if (redo_.empty()) return;
    std::unique_ptr<Action> action = std::move(redo_.front());
    redo_.pop_front();
    action->Redo(*this);
    undo_.push_front(std::move(action));
}

void MainPanel::ClearUndoList() { undo_.clear(); }
void MainPanel::ClearRedoList() { redo_.clear(); }
void MainPanel::ClearCommandQueue() { commands_.clear(); }

void MainPanel::PostCommand(Command* command) {
    if (!command) return;
    commands_.emplace_back(command);
    // A shortcut or a menu item posts from outside the view's events: nothing else asks for the pass
    // that runs it.
    RequestUpdatePass();
}

void MainPanel::SelectToolLater(int position) { PostCommand(new (std::nothrow) SelectToolCommand(position)); }

void MainPanel::KeepToolTrayLater() { PostCommand(new (std::nothrow) ToolTrayCommand); }

namespace {
int32_t RecordOfStage(int stage) {
    return stage == 0 ? Pipeline::kInputTool : stage == 2 ? Pipeline::kPreviewTool : stage == 3 ? Pipeline::kOutputTool : -1;
}
}  // namespace

PipelineScope::IOBase* MainPanel::GetIOTool(int stage) const {
    const int32_t record = RecordOfStage(stage);
    Pipeline* pipeline = pipeline_;
    if (!pipeline || record < 0) return nullptr;
    // The tool as the editor has set it, edits not yet rendered included: no render is waited for.
    const Pipeline::IOToolState state = pipeline->IOState(record);
    std::unique_ptr<PipelineScope::IOBase> io = Pipeline::MakeIOTool(state.toolId);
    if (!io || io->values.size() != state.values.size()) return nullptr;
    io->values = state.values;
    return io.release();
}

bool MainPanel::CurrentLook(PipelineScope::Handover& look, double& strength) const {
    const ToolChainView* chain = lookPane_ ? lookPane_->Chain() : nullptr;
    if (!chain) return false;
    look = {};
    look.hasChain = true;
    look.tools = chain->MakeTools();
    for (int stage : {kInputTab, kOutputTab, kPreviewTab})
        look.io[RecordOfStage(stage) - Pipeline::kInputTool].reset(GetIOTool(stage));
    strength = GetValueByName("Strength") / 100.0;
    return true;
}

void MainPanel::SetIOTool(int stage, const PipelineScope::IOBase* tool) {
    const int32_t record = RecordOfStage(stage);
    Pipeline* current = pipeline_;
    if (!tool || !current || record < 0) return;
    Pipeline& pipeline = *current;
    if (pipeline.IOState(record).toolId == tool->toolId) {
        // The same kind of tool: its values travel as edits do.
        for (int i = 0; i < static_cast<int>(tool->values.size()); ++i)
            pipeline.PushIOChange(record, tool->toolId, i, tool->values[static_cast<size_t>(i)]);
        return;
    }
    // Another kind comes back (an undone drop from the tray): the tool itself is handed over.
    PipelineScope::Handover handover;
    handover.io[record - Pipeline::kInputTool].reset(dynamic_cast<PipelineScope::IOBase*>(tool->Clone()));
    HandOver(this, std::move(handover));
}

void MainPanel::ClearUndoCommand::Execute(MainPanel& panel) {
    panel.ClearUndoList();
    panel.ClearRedoList();
    panel.pending_.reset();
}

void MainPanel::DeleteCommand::Execute(MainPanel& panel) {
    if (LookPane* look = panel.GetLookPane()) look->DeleteSelectedTool(true);
}

void MainPanel::SelectToolCommand::Execute(MainPanel& panel) {
    if (panel.CurrentTab() == kLookTab && panel.GetLookPane()) panel.GetLookPane()->SelectToolAt(index);
}

void MainPanel::ToolTrayCommand::Execute(MainPanel& panel) {
    if (panel.CurrentTab() == kInputTab || panel.CurrentTab() == kOutputTab)
        if (InputPane* pane = panel.PaneOfTab(panel.CurrentTab())) pane->toolTray = flag != 0;
}

void MainPanel::SelectLookCommand::Execute(MainPanel& panel) {
    LookPane* look = panel.GetLookPane();
    if (!look) return;
    if (selectionOnly) {
        LookSelection::Current() = {category, index};
        look->RefreshLookName();
    } else if (category >= 0 && index >= 0 && before) {
        panel.CommitAction();
        panel.pending_ = std::move(before);
        // A look that cannot be read changes nothing and leaves no undo step.
        XFileSpec spec;
        if (PresetList::Instance().GetLookFileSpec(category, index, spec) && look->ApplyLookFile(spec.path, false, true))
            panel.CommitAction();
        else
            panel.pending_.reset();
    } else if (category >= 0 && index >= 0) {
        look->SelectLook(category, index, true, true);
    }
}
