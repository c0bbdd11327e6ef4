#include "ui/tools/ToolChain.h"

#include "app/model/Parameter.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/tools/ToolControl.h"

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

void ToolChain::InsertTool(ToolControl* tool, int category, Point, int& index) {
    if (!tool) return;
    tool->category = category;
    // Tools process left to right: the newest goes last.
    InsertChild(tool, ChildCount());
    index = IndexOfChild(tool);
    Relayout(false);
}

void ToolChain::EndInsert(bool apply) {
    if (apply && Pipeline::Exists()) Pipeline::Instance().RequestRender(1, 0);
}

void ToolChain::RemoveTool(ToolControl* tool) {
    if (!tool || !HasChild(tool)) return;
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
        auto* control = new ToolControl(this, {0, 0, kToolWidth, kToolHeight}, tool->toolId, 0);
        control->bypassed = tool->bypassed;
        AddChild(control, false);
    }
    Relayout(true);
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
