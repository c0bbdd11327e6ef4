#include "ui/tools/ToolChain.h"

#include <cstring>
#include <new>
#include <memory>
#include <vector>

#include "app/model/Parameter.h"
#include "ui/panels/EditPanel.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

namespace {
constexpr int kToolWidth = 64, kToolHeight = 64, kGap = 4;
constexpr uint32_t kChainBackground = 0xFF2E2E2E;
}  // namespace

ToolChain::ToolChain(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect) {}

void ToolChain::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    if (snapshotDrawing) return;
    buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), kChainBackground, 256, nullptr);
}

bool ToolChain::SyncFromParameters() {
    Parameter* category = BoundParameter(0);
    if (!category || category->Step() == category_) return false;
    category_ = category->Step();
    return true;
}

int ToolChain::ToolCount() const { return ChildCount(); }

ToolControl* ToolChain::ToolAt(int index) const { return dynamic_cast<ToolControl*>(ChildAt(index)); }

ToolControl* ToolChain::SelectedTool() const {
    const int index = SelectedIndex();
    return index < 0 ? nullptr : ToolAt(index);
}

int ToolChain::SelectedIndex() const {
    int found = -1;
    for (int i = 0; i < ToolCount(); ++i) {
        const ToolControl* tool = ToolAt(i);
        if (!tool || !tool->selected) continue;
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

void ToolChain::MarkSelected(ToolControl* tool) {
    if (tool && HasChild(tool)) {
        tool->selected = true;
        tool->SetNeedsUpdate(true);
    }
}

void ToolChain::SetAllSelected(bool on) {
    for (int i = 0; i < ToolCount(); ++i)
        if (ToolControl* tool = ToolAt(i); tool && tool->selected != on) {
            tool->selected = on;
            tool->SetNeedsUpdate(true);
        }
}

namespace {
// A structural change of the chain is one undo step from its first change to the end of the gesture.
void BeginChainEdit(ToolChain& chain) {
    MainPanel* panel = MainPanel::FromPane(&chain);
    if (panel && !panel->PendingAction()) panel->BeginAction(new (std::nothrow) EditToolChainAction);
}

// A copy of the control standing in chain, at the end of its children; false when none can be made.
bool AppendCopy(ToolChain& chain, const ToolControl& control) {
    ToolControl* copy = CreateChainToolControl(&chain, control.GetRect(), control.toolId);
    if (!copy) return false;
    copy->CopyValuesFrom(control);
    copy->selected = false;
    chain.AddChild(copy, false);
    return true;
}
}  // namespace

void ToolChain::InsertTool(ToolControl* tool, int category, Point, int& index) {
    if (!tool) return;
    BeginChainEdit(*this);
    tool->category = category;
    // Tools process left to right: the newest goes last.
    InsertChild(tool, ChildCount());
    index = IndexOfChild(tool);
    Relayout(false);
}

void ToolChain::EndInsert(bool apply) {
    if (!apply || !Pipeline::Exists()) return;
    // The new chain is built here, values included, and handed over whole: the render thread touches
    // neither the widget tree nor the change queue, whose one writer is this thread.
    std::vector<std::unique_ptr<PipelineScope::ToolBase>> tools;
    for (int i = 0; i < ToolCount(); ++i) {
        const ToolControl* control = ToolAt(i);
        if (!control) continue;
        std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(control->toolId));
        if (!tool) continue;
        tool->flags = control->category;
        tool->bypassed = control->bypassed;
        std::memcpy(tool->customName, control->userName, sizeof control->userName);
        for (int k = 0; k < control->Count() && k < tool->ValueCount(); ++k)
            tool->values[static_cast<size_t>(k)] = control->ValueAsDouble(k);
        tools.push_back(std::move(tool));
    }
    MainPanel* panel = MainPanel::FromPane(this);
    MainPanelHost* host = panel ? panel->Host() : nullptr;
    if (host && host->ApplyChain(tools)) return;
    Pipeline& pipeline = Pipeline::Instance();
    {
        CriticalSectionLock hold(pipeline.renderLock);
        pipeline.ClearTools();
        for (auto& tool : tools) pipeline.AppendTool(tool.release());
    }
    pipeline.RequestRender(0, 0);
}

void ToolChain::RemoveTool(ToolControl* tool) {
    if (!tool || !HasChild(tool)) return;
    BeginChainEdit(*this);
    if (tool->shownIn) tool->shownIn->Release(tool);
    DeleteChild(tool);
    Relayout(false);
}

void ToolChain::RebuildFromPipeline() {
    DeleteAllChildren();
    if (!Pipeline::Exists()) return;
    Pipeline& pipeline = Pipeline::Instance();
    CriticalSectionLock hold(pipeline.renderLock);
    for (int i = 0; i < pipeline.ToolCount(); ++i) {
        const PipelineScope::ToolBase* tool = pipeline.ToolAt(i);
        // Every grading tool gets a control, with or without a panel: a control's child index is its
        // change records' position, so a skipped tool would shift every later tool's edits.
        ToolControl* control = CreateChainToolControl(this, {0, 0, kToolWidth, kToolHeight}, tool->toolId);
        if (!control) continue;
        control->DeclareParameters();
        for (int k = 0; k < control->Count() && k < tool->ValueCount(); ++k)
            control->SetParameterValue(k, tool->values[static_cast<size_t>(k)]);
        control->ClearChanged();
        control->category = tool->flags;
        control->bypassed = tool->bypassed;
        std::memcpy(control->userName, tool->customName, sizeof control->userName);
        control->SetTitle(control->userName[0] ? control->userName : control->DisplayName().c_str());
        AddChild(control, false);
    }
    Relayout(true);
}

ToolChain* ToolChain::Clone() const {
    auto* copy = new ToolChain(nullptr, GetRect());
    for (int i = 0; i < ToolCount(); ++i)
        if (const ToolControl* control = ToolAt(i)) AppendCopy(*copy, *control);
    return copy;
}

void ToolChain::CopyFrom(const ToolChain& other) {
    DeleteAllChildren();
    for (int i = 0; i < other.ToolCount(); ++i)
        if (const ToolControl* control = other.ToolAt(i)) AppendCopy(*this, *control);
    Relayout(false);
    EndInsert(true);
}

void ToolChain::Relayout(bool) {
    // The child index is the chain position: tools process left to right.
    for (int i = 0; i < ToolCount(); ++i) {
        ControlPane* tool = ChildAt(i);
        const int x = kGap + i * (kToolWidth + kGap);
        tool->SetRect({x, kGap, x + kToolWidth, kGap + kToolHeight});
    }
    SetNeedsUpdate(true);
}
