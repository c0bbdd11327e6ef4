#pragma once
#include "core/pipeline/Handover.h"
#include "ui/panels/ToolViews.h"
#include "ui/tools/ToolControl.h"
#include "ui/toolkit/ControlPane.h"

#include <memory>
#include <vector>

class ScrollPane;

// The view of the look's tool chain: one ToolControl per tool of the Pipeline's chain, left to right
// in five category columns ("Subject", "Matte", "Lens", "Camera", "Post"). Children are kept grouped by
// column, so the child index is the tool's chain position. Selection lives on the controls.
//
// Every operation runs on the user-interface thread. The render thread never walks this view: the
// new chain is built here, values included, and handed over whole.
class ToolChain : public ToolChainView {
public:
    static constexpr int kColumns = 5;
    static constexpr int kSlot = 116;
    static constexpr int kEmptyColumn = 100;
    static constexpr int kDefaultHeight = 132;

    // pipeline: where the chain is handed and its tools post; they get it too.
    ToolChain(ControlPane* parent, const Rect& rect, EditorServices* host, Pipeline* pipeline);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override { MouseDrag(context, x, y); }
    void MouseDrag(WindowContext* context, int x, int y) override;
    void Tick(WindowContext* context) override;
    bool WantsTicks() const override { return ControlPane::WantsTicks() || speed_ >= 1.0 || speed_ <= -1.0; }
    const HelpEntry* HelpEntryAt(Point windowPoint) const override;
    bool SyncFromParameters() override;

    // ---- Queries.
    int ToolCount() const override;
    ToolControl* ToolAt(int index) const override;
    int CountInCategory(int category) const;
    // The single selected control (null when none or several are) and its index (-1).
    ToolControl* SelectedTool() const override;
    int SelectedIndex() const override;
    int CurrentCategory() const { return category_; }

    // ---- Column geometry, in chain coordinates.
    int ColumnWidth(int column) const;
    int ColumnLeft(int column) const;
    // The height of the pane holding the chain (132 without one).
    int ViewHeight() const;

    // ---- Selection.
    void MarkSelected(ToolPane* tool) override;
    void SetAllSelected(bool on) override;

    // ---- Layout.
    void LayoutTools();
    void Relayout(bool animate) override;
    void SaveToolRects();
    void AnimateFromSavedRects();

    // ---- Editing. The drop position is (column, index within the column), -1 for none.
    bool TrackDrop(ToolControl* dragged);
    void SetDropColumn(ToolControl* dragged, int category);
    // Inserts at the end of the category's column; rect gets the control's window rectangle and index
    // its chain position (-1 when refused).
    bool InsertTool(ToolPane* tool, int category, Rect& rect, int& index) override;
    bool PlaceAtDropPosition(ToolPane* tool, Rect& rect, int& index);
    void RemoveTool(ToolPane* tool) override;
    // Clears the drop position; apply: the Pipeline's chain becomes the view's.
    void EndInsert(bool apply) override;
    int DropColumn() const { return dropColumn_; }
    int DropIndex() const { return dropIndex_; }
    bool DropAllowed() const { return allowed_; }
    double ScrollSpeed() const { return speed_; }

    // ---- The Pipeline. Apply hands the render thread a new chain made from the controls (through the
    // main panel's host when the program has a render thread); Replace shows the hand-over's chain
    // and hands it on, with the I/O tools it carries; Clear empties the controls and hands on the
    // empty chain.
    void ApplyToPipeline();
    // The engine's tools for the controls, values included, in chain order.
    std::vector<std::unique_ptr<PipelineScope::ToolBase>> MakeTools() const override;
    void Replace(PipelineScope::Handover handover) override;
    void Clear() override;

    // ---- Undo snapshots: a parentless copy of every tool, and the way back.
    ToolChain* Clone() const override;
    void CopyFrom(const ToolChainView& other) override;

private:
    void ShowTools(const std::vector<std::unique_ptr<PipelineScope::ToolBase>>& tools);
    ScrollPane* EnclosingScrollPane() const;
    void ClearDrop();
    void SetDrop(int column, int index, bool allowed);
    // Copies every tool of the other chain (skipping ids the factory refuses) onto this one's end.
    void AppendCopiesOf(const ToolChain& other);

    int category_ = 0;
    int dropColumn_ = -1;
    int dropIndex_ = -1;
    bool allowed_ = false;
    std::vector<Rect> savedRects_;
    double speed_ = 0.0;
    Pipeline* const pipeline_;
};
