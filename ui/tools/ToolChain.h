#pragma once
#include "ui/toolkit/ControlPane.h"

class ToolControl;

// The view of the look's tool chain: one ToolControl per tool of the Pipeline's chain, in five
// category columns. Selection lives on the controls; the render side rebuilds its chain from here.
class ToolChain : public ControlPane {
public:
    ToolChain(ControlPane* parent, const Rect& rect);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool SyncFromParameters() override;

    int ToolCount() const;
    ToolControl* ToolAt(int index) const;
    // The single selected control (null when none or several are) and its index (-1).
    ToolControl* SelectedTool() const;
    int SelectedIndex() const;
    void MarkSelected(ToolControl* tool);
    void SetAllSelected(bool on);
    void DeselectAll() { SetAllSelected(false); }

    // Adds the control in its category column; index gets its child index.
    void InsertTool(ToolControl* tool, int category, Point drop, int& index);
    // apply: the Pipeline's chain becomes the view's, values included (through the render thread when
    // the program has one).
    void EndInsert(bool apply);
    void RemoveTool(ToolControl* tool);
    // One control per Pipeline tool, under the Pipeline's render lock.
    void RebuildFromPipeline();
    void Relayout(bool full);

    // Snapshots for undo: a parentless copy of every control, and copying one back (which asks for the
    // chain to be applied). A kind the factory cannot make is skipped.
    ToolChain* Clone() const;
    void CopyFrom(const ToolChain& other);

    // While set, Draw paints nothing of its own, so a drawing of the tree shows only the tools.
    bool snapshotDrawing = false;

private:
    int category_ = 0;
};
