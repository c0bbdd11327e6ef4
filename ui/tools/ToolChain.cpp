/*
 * Shows the chain's tool controls as children, grouped into one column per category, and keeps
 * child order equal to chain order, so a column's tools are simply the next run of children. While
 * a tool is dragged, TrackDrop picks a column and slot, stores them in the shared drop state, and
 * sets a scroll speed that Tick applies. PlaceAtDropPosition, InsertTool and RemoveTool edit the
 * children, lay the columns out again and slide each tool from its saved window rect.
 * ApplyToPipeline turns the children into pipeline tools and hands them over, and ShowTools
 * rebuilds the children from such a list.
 */
#include "ui/tools/ToolChain.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "app/model/Parameter.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/PanelHelp.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/VectorPath.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/art/ChainSectionArt.h"

namespace {
constexpr uint32_t kChainBackground = 0xFF2E2E2E;
// Indexed by column; it gives each section band both its title in Draw and its help in
// HelpEntryAt.
constexpr PanelHelpTopic kSectionHelp[ToolChain::kColumns] = {PanelHelpTopic::Subject, PanelHelpTopic::Matte, PanelHelpTopic::Lens,
                                                              PanelHelpTopic::Camera, PanelHelpTopic::Post};
// Used both for the slide into new positions and for the fade-in of a newly placed tool.
constexpr double kSlideSeconds = 0.2;

// The comparisons are strict, so rects that only share an edge do not overlap, and an empty rect
// never overlaps anything.
bool Overlap(const Rect& a, const Rect& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && a.right > b.left && a.top < b.bottom && b.top < a.bottom;
}

// The section's picture stands on the band's top edge t, centred on cx; Matte, Lens and Camera each
// pick out their part of the shared camera rig.
void DrawSectionIcon(int column, bool selected, int cx, int t, ImageBuffer& buffer, const Rect& area) {
    // Draws the whole mask with its top-left corner at x, y, in black at the given opacity,
    // clipped to area.
    auto draw = [&](ChainSection section, int x, int y, int opacity) {
        const AlphaMask& mask = ChainSectionMask(section);
        mask.Draw(0, 0, mask.width, mask.height, buffer, x, y, ColorBlack, opacity, &area);
    };
    // The default case indexes kOwn by column - 1, so it only holds for columns 1 to 3. Those
    // columns draw the dim shared rig first and then their own part over it at the same spot.
    switch (column) {
    case 0: draw(ChainSection::kSubject, cx - 9, t - 32, selected ? 220 : 120); break;
    case 4: draw(ChainSection::kPost, cx - 15, t - 30, selected ? 220 : 120); break;
    default: {
        constexpr ChainSection kOwn[3] = {ChainSection::kMatte, ChainSection::kLens, ChainSection::kCamera};
        draw(ChainSection::kRig, cx - 28, t - 36, selected ? 140 : 60);
        draw(kOwn[column - 1], cx - 28, t - 36, selected ? 220 : 60);
    }
    }
}

}  // namespace

// This help entry covers the whole chain and is the fallback when HelpEntryAt finds no section
// band under the point.
ToolChain::ToolChain(ControlPane* parent, const Rect& rect, EditorServices* host, Pipeline* pipeline)
    : ToolChainView(parent, rect, host), pipeline_(pipeline) {
    SetHelpEntry(PanelHelp(PanelHelpTopic::ToolChain));
}

// ---- Queries

int ToolChain::ToolCount() const { return ChildCount(); }

// Null for a child that is not a ToolControl; every caller skips such children.
ToolControl* ToolChain::ToolAt(int index) const { return dynamic_cast<ToolControl*>(ChildAt(index)); }

// Counts by each tool's category field, not by its position among the children.
int ToolChain::CountInCategory(int category) const {
    int n = 0;
    for (int i = 0; i < ToolCount(); ++i)
        if (const ToolControl* tool = ToolAt(i); tool && tool->category == category) ++n;
    return n;
}

ToolControl* ToolChain::SelectedTool() const {
    const int index = SelectedIndex();
    return index < 0 ? nullptr : ToolAt(index);
}

// Gives -1 both when nothing is selected and when more than one tool is, so SelectedTool is null
// under a multiple selection.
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

// Takes the category from the first bound parameter's step and reports true only when it differs
// from the stored one.
bool ToolChain::SyncFromParameters() {
    Parameter* category = BoundParameter(0);
    if (!category || category->Step() == category_) return false;
    category_ = category->Step();
    return true;
}

// ---- Geometry

int ToolChain::ColumnWidth(int column) const {
    // Each tool takes one kSlot, and the 24 adds the 12-pixel margin that LayoutTools leaves on
    // each side. No column is narrower than kEmptyColumn, even when it is empty.
    const int n = CountInCategory(column);
    return std::max(kEmptyColumn, kSlot * n + 24);
}

// Sums the widths of the earlier columns. A column past the last one gives the chain's total
// width.
int ToolChain::ColumnLeft(int column) const {
    int left = 0;
    for (int i = 0; i < column && i < kColumns; ++i) left += ColumnWidth(i);
    return left;
}

// A chain with no parent, such as one made by Clone, falls back to kDefaultHeight.
int ToolChain::ViewHeight() const {
    const ControlPane* parent = Parent();
    return parent ? parent->GetRect().Height() : kDefaultHeight;
}

// The chain's parent sits inside the ScrollPane. With any other nesting this is null, and Relayout
// does nothing.
ScrollPane* ToolChain::EnclosingScrollPane() const {
    const ControlPane* parent = Parent();
    return parent ? dynamic_cast<ScrollPane*>(parent->Parent()) : nullptr;
}

// ---- Selection

void ToolChain::MarkSelected(ToolPane* tool) {
    // Only adds to the selection and ignores a tool that is not a child; other tools stay as they
    // are.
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

// ---- Layout

void ToolChain::LayoutTools() {
    // Counts are taken once, and the widths repeat ColumnWidth's formula, so total ends as the sum
    // of all column widths.
    int counts[kColumns], lefts[kColumns], total = 0;
    for (int i = 0; i < kColumns; ++i) counts[i] = CountInCategory(i);
    for (int i = 0, left = 0; i < kColumns; ++i) {
        lefts[i] = left;
        left += std::max(kEmptyColumn, kSlot * counts[i] + 24);
        total = left;
    }
    const int h = ViewHeight();
    // Columns are filled by counting, so a child stands where its chain position says.
    for (int k = 0; k < ToolCount(); ++k) {
        // Walks the cumulative counts. For example, with counts {2, 0, 3}, child 3 passes column 0
        // (before becomes 2), fails column 1 (3 < 2 is false), and lands in column 2 at slot 1.
        int column = 0, slot = 0;
        for (int i = 0, before = 0; i < kColumns; ++i) {
            if (k < before + counts[i]) {
                column = i, slot = k - before;
                break;
            }
            before += counts[i];
        }
        ControlPane* tool = ChildAt(k);
        const Rect r = tool->GetRect();
        // Each tool is centred within its kSlot-wide slot, after the column's 12-pixel margin. It
        // is centred vertically too, then raised 10 pixels to clear the label band at the bottom.
        const int left = lefts[column] + 12 + kSlot * slot + ((kSlot - r.Width()) >> 1);
        const int top = ((h - r.Height()) >> 1) - 10;
        tool->SetRect({left, top, left + r.Width(), top + r.Height()});
    }
    // The chain's own rect spans every column, so the enclosing scroll pane, laid out next, sees
    // its new width.
    SetRect({0, 0, total, h});
}

// Window rects are stored rather than local ones, so they stay valid while layout moves and
// resizes the chain itself.
void ToolChain::SaveToolRects() {
    savedRects_.clear();
    for (int i = 0; i < ChildCount(); ++i) {
        Rect r;
        ChildAt(i)->GetWindowRect(r);
        savedRects_.push_back(r);
    }
}

// Rects are matched to children by index, so a change in child count since the save cancels the
// animation.
void ToolChain::AnimateFromSavedRects() {
    if (static_cast<int>(savedRects_.size()) != ChildCount()) return;
    for (int i = 0; i < ChildCount(); ++i) {
        ControlPane* tool = ChildAt(i);
        const Rect target = tool->GetRect();
        Rect from = savedRects_[static_cast<size_t>(i)];
        WindowToLocal(from);
        tool->SetRect(from);
        tool->AnimateRectTo(target, kSlideSeconds);
    }
}

// Rects must be saved before layout, and the scroll pane must lay out before the animation, so
// that WindowToLocal converts with the chain's final position.
void ToolChain::Relayout(bool animate) {
    ScrollPane* scroll = EnclosingScrollPane();
    if (!scroll) return;
    if (animate) SaveToolRects();
    LayoutTools();
    scroll->LayoutChildren();
    if (animate) AnimateFromSavedRects();
    scroll->SetNeedsUpdate(true);
}

// ---- Drop position

void ToolChain::ClearDrop() {
    // Also stops auto-scrolling. It leaves allowed_ unchanged and does not redraw.
    dropColumn_ = dropIndex_ = -1;
    speed_ = 0.0;
}

void ToolChain::SetDrop(int column, int index, bool allowed) {
    // A call with the same column and index is ignored, allowed_ included.
    if (column == dropColumn_ && index == dropIndex_) return;
    dropColumn_ = column, dropIndex_ = index, allowed_ = allowed;
    SetNeedsUpdate(true);
}

bool ToolChain::TrackDrop(ToolControl* dragged) {
    ControlPane* parent = Parent();
    if (!parent || !dragged) {
        SetDrop(-1, -1, false);
        speed_ = 0.0;
        return false;
    }
    Rect bounds;
    parent->GetBounds(bounds);
    Rect t;
    dragged->GetWindowRect(t);
    Rect inParent = t;
    parent->WindowToLocal(inParent);
    const int wp = bounds.Width();
    // s is the dragged tool's horizontal distance from the parent's centre, scaled so the edges
    // give about ±4. For example, wp = 800 and a centre at 700 give (700 - 400) * 8 / 800 = 3.
    const double s = wp > 0 ? (((inParent.left + inParent.right) >> 1) - (wp >> 1)) * 8.0 / wp : 0.0;
    const bool over = Overlap(bounds, inParent);

    EditorServices* panel = Host();
    int column = -1, index = -1;
    // Over the parent, the nearest slot edge in any column wins. j runs to n inclusive, so the
    // place after a column's last tool counts as well.
    if (over) {
        Rect inChain = t;
        WindowToLocal(inChain);
        const int cx = (inChain.left + inChain.right) >> 1;
        int best = -1;
        for (int i = 0; i < kColumns; ++i) {
            const int left = ColumnLeft(i), n = CountInCategory(i);
            for (int j = 0; j <= n; ++j) {
                const int distance = std::abs(cx - (left + 12 + kSlot * j));
                if (best < 0 || distance < best) best = distance, column = i, index = j;
            }
        }
    } else if (panel) {
        // Outside the parent, only the current category can be chosen, and with no index.
        const uint32_t target = panel->DropTargetOf(dragged);
        if ((target == 'tchn' || target == 'imag') && category_ >= 0) column = category_;
    }
    if (column >= 0 && panel) {
        // Whatever was found is dropped unless the target under the pointer is one of the same two
        // codes.
        const uint32_t under = panel->DropTargetAt(nullptr, 5);
        if (under != 'imag' && under != 'tchn') column = index = -1;
    }
    // An exact slot is used when the tool accepts that column. Otherwise the tool goes at the end
    // of the current category, if it accepts that category.
    int chosen = -1, at = -1;
    if (column >= 0 && index >= 0 && dragged->AcceptsCategory(column)) {
        chosen = column, at = index;
    } else if (column >= 0 && dragged->AcceptsCategory(category_)) {
        chosen = category_, at = CountInCategory(category_);
    }
    // Acceptance decides whether there is a drop at all, while allowed_ only chooses how the
    // marker is drawn.
    SetDrop(chosen, at, chosen >= 0 && dragged->InCategoryList(chosen));
    // The speed is squared with its sign kept, so s = 3 scrolls 9 pixels per tick. Tick ignores
    // speeds below 1 in size.
    speed_ = over ? (s >= 0 ? s * s : -(s * s)) : 0.0;
    return chosen >= 0;
}

// Compares only the column, so the index is not refreshed while the column stays the same. It
// always points past the column's last tool.
void ToolChain::SetDropColumn(ToolControl* dragged, int category) {
    if (category == dropColumn_) return;
    dropColumn_ = category;
    dropIndex_ = CountInCategory(category);
    allowed_ = dragged && dragged->InCategoryList(category);
    SetNeedsUpdate(true);
}

void ToolChain::Tick(WindowContext* context) {
    ControlPane::Tick(context);
    if (speed_ < 1.0 && speed_ > -1.0) return;
    // The speed is truncated to whole pixels.
    if (ScrollPane* scroll = EnclosingScrollPane()) scroll->ScrollBy(static_cast<int>(speed_), 0);
}

// ---- Editing

bool ToolChain::PlaceAtDropPosition(ToolPane* tool, Rect& rect, int& index) {
    index = -1;
    EditorServices* panel = Host();
    ScrollPane* scroll = EnclosingScrollPane();
    // Needs a tool, a host, a scroll pane and a complete drop position in range; on failure index
    // stays -1.
    if (!tool || !panel || !scroll || dropColumn_ < 0 || dropColumn_ >= kColumns || dropIndex_ < 0) return false;
    // Turns the column and slot into a child index. For example, counts {2, 1, 3} with a drop at
    // column 2, slot 5 give min(5, 3) + 2 + 1 = 6, the end of the chain.
    int at = std::min(dropIndex_, CountInCategory(dropColumn_));
    for (int i = 0; i < dropColumn_; ++i) at += CountInCategory(i);
    // The tool starts where it is on screen and slides into its slot.
    Rect r;
    // The tool starts from its current window position, converted into chain coordinates.
    tool->GetWindowRect(r);
    WindowToLocal(r);
    tool->SetRect(r);
    tool->category = dropColumn_;
    tool->SetHost(host_);
    panel->SetCategory(dropColumn_);
    // An edit is begun only if the host has no pending action.
    if (!panel->PendingAction()) panel->BeginToolChainEdit();
    InsertChild(tool, at);
    index = at;
    dropColumn_ = dropIndex_ = -1;
    // Rects are saved after the insertion, so their count matches the children and the new tool's
    // saved rect is where it was dropped.
    SaveToolRects();
    LayoutTools();
    scroll->LayoutChildren();
    scroll->ScrollIntoView(tool->GetRect());
    // rect receives the tool's final window rect, after layout and scrolling.
    tool->GetWindowRect(rect);
    tool->SetOpacity(0.0);
    tool->AnimateOpacityTo(1.0, kSlideSeconds);
    AnimateFromSavedRects();
    scroll->SetNeedsUpdate(true);
    return true;
}

bool ToolChain::InsertTool(ToolPane* tool, int category, Rect& rect, int& index) {
    // Replaces any drop in progress with the end of the given category.
    dropColumn_ = category;
    dropIndex_ = CountInCategory(category);
    return PlaceAtDropPosition(tool, rect, index);
}

void ToolChain::RemoveTool(ToolPane* tool) {
    if (!tool || !HasChild(tool)) return;
    // An edit is begun only if the host has no pending action, as in PlaceAtDropPosition.
    if (EditorServices* panel = Host(); panel && !panel->PendingAction()) panel->BeginToolChainEdit();
    // The control's destructor tells its edit panel to let go of its rows first.
    DeleteChild(tool);
    // Rects are saved after the deletion, so their count matches the children. Without a scroll
    // pane the tool is still deleted, but nothing is laid out.
    if (ScrollPane* scroll = EnclosingScrollPane()) {
        SaveToolRects();
        LayoutTools();
        scroll->LayoutChildren();
        AnimateFromSavedRects();
        scroll->SetNeedsUpdate(true);
    }
}

void ToolChain::EndInsert(bool apply) {
    // ClearDrop does not redraw, so the redraw is requested here.
    ClearDrop();
    SetNeedsUpdate(true);
    if (apply) ApplyToPipeline();
}

// ---- The Pipeline

void ToolChain::ApplyToPipeline() {
    if (!pipeline_) return;
    // Built here, values included: the render thread touches neither the widget tree nor the change
    // queue, whose only writer is this thread.
    PipelineScope::Handover handover;
    // Marks that this handover carries a tool list.
    handover.hasChain = true;
    handover.tools = MakeTools();
    EditorServices::HandOver(Host(), pipeline_, std::move(handover));
}

// Tools are made in child order, and a control whose toolId CreateTool rejects is skipped. The
// visible values fill the first slots, and hiddenValues fill the slots after them. For example,
// Count 4 with two hidden values fills slots 4 and 5.
std::vector<std::unique_ptr<PipelineScope::ToolBase>> ToolChain::MakeTools() const {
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
            tool->values[static_cast<size_t>(k)] = control->ToolValue(k);
        for (size_t h = 0; h < control->hiddenValues.size() && control->Count() + h < tool->values.size(); ++h)
            tool->values[control->Count() + h] = control->hiddenValues[h];
        tools.push_back(std::move(tool));
    }
    return tools;
}

void ToolChain::Replace(PipelineScope::Handover handover) {
    // The controls are rebuilt before the handover is moved on, while its tool list can still be
    // read.
    if (handover.hasChain) ShowTools(handover.tools);
    EditorServices::HandOver(Host(), pipeline_, std::move(handover));
}

void ToolChain::Clear() {
    ClearDrop();
    // The empty chain is also sent to the pipeline.
    DeleteAllChildren();
    Relayout(false);
    ApplyToPipeline();
}

void ToolChain::ShowTools(const std::vector<std::unique_ptr<PipelineScope::ToolBase>>& tools) {
    ClearDrop();
    DeleteAllChildren();
    for (const auto& tool : tools) {
        if (!tool) continue;
        // Every grading tool gets a control, with or without a panel: a control's child index is
        // its change records' position, so a skipped tool would shift every later tool's edits.
        ToolControl* control =
            CreateChainToolControl(this, {0, 0, ToolControl::kWidth, ToolControl::kHeight}, tool->toolId, pipeline_);
        if (!control) continue;
        // Host and parameters are set up before AddChild and before any value is written.
        control->SetHost(host_);
        control->DeclareParameters();
        control->category = tool->flags;
        std::memcpy(control->userName, tool->customName, sizeof control->userName);
        // customName may fill the whole array, so the last byte is forced to end the string.
        control->userName[sizeof control->userName - 1] = '\0';
        control->bypassed = tool->bypassed;
        AddChild(control, false);
        for (int k = 0; k < control->Count() && k < tool->ValueCount(); ++k)
            control->SetToolValue(k, tool->values[static_cast<size_t>(k)]);
        // Values past the control's own count go into hiddenValues, which MakeTools writes back
        // after the visible ones.
        for (int k = control->Count(); k < tool->ValueCount(); ++k)
            control->hiddenValues.push_back(tool->values[static_cast<size_t>(k)]);
        // Loaded values are not left marked as changed.
        control->ClearChanged();
        control->SetTitle(control->userName[0] ? control->userName : control->DisplayName().c_str());
    }
    Relayout(false);
}

// ---- Undo snapshots

void ToolChain::AppendCopiesOf(const ToolChain& other) {
    // Copies keep the source's rect and values, but take this chain's host and pipeline.
    for (int i = 0; i < other.ToolCount(); ++i) {
        const ToolControl* source = other.ToolAt(i);
        if (!source) continue;
        ToolControl* copy = CreateChainToolControl(this, source->GetRect(), source->toolId, pipeline_);
        if (!copy) continue;
        copy->SetHost(host_);
        copy->CopyValuesFrom(*source);
        AddChild(copy, false);
    }
}

ToolChain* ToolChain::Clone() const {
    // The copy has no parent and no host, and it is null if allocation fails; the caller owns it.
    auto* chain = new (std::nothrow) ToolChain(nullptr, GetRect(), nullptr, pipeline_);
    if (chain) chain->AppendCopiesOf(*this);
    return chain;
}

void ToolChain::CopyFrom(const ToolChainView& view) {
    const auto* other = dynamic_cast<const ToolChain*>(&view);
    // Copying from itself is refused, because deleting the children first would empty the source.
    if (!other || other == this) return;
    DeleteAllChildren();
    AppendCopiesOf(*other);
    Relayout(false);
    ClearDrop();
    ApplyToPipeline();
}

// ---- Pointer and help

void ToolChain::MouseDrag(WindowContext*, int x, int y) {
    EditorServices* panel = Host();
    // Dragging across the columns selects the category under x, counted by the same column widths
    // as the layout.
    if (!panel || y < 0 || y >= ViewHeight()) return;
    for (int i = 0, left = 0; i < kColumns; ++i) {
        const int w = ColumnWidth(i);
        if (x >= left && x < left + w) {
            if (i != panel->Category()) panel->SetCategory(i);
            return;
        }
        left += w;
    }
}

const HelpEntry* ToolChain::HelpEntryAt(Point windowPoint) const {
    const int h = ViewHeight();
    for (int i = 0; i < kColumns; ++i) {
        const int left = ColumnLeft(i);
        // The band reaches 32 pixels above the drawn label band, so pointing at a section's
        // picture also finds its help.
        Rect band{left + 2, h - 54, left + ColumnWidth(i) - 2, h - 2};
        LocalToWindow(band);
        if (band.Contains(windowPoint)) return PanelHelp(kSectionHelp[i]);
    }
    return ControlPane::HelpEntryAt(windowPoint);
}

// ---- Drawing

void ToolChain::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    if (snapshotDrawing) return;
    // area is the clip in buffer space, and every fill below is clipped to it.
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    buffer.FillRect(area.left, area.top, area.right, area.bottom, kChainBackground, 256, nullptr);
    // Chain coordinates to buffer coordinates.
    const int ox = offset.x - clip.left, oy = offset.y - clip.top;
    const EditorServices* panel = Host();
    // The highlighted column is the host's category, or column 0 without a host.
    const int current = panel ? panel->Category() : 0;
    const int h = ViewHeight();
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont13_13());
    for (int i = 0; i < kColumns; ++i) {
        const bool selected = i == current;
        const int left = ColumnLeft(i), w = ColumnWidth(i);
        // The label band is the bottom 20 pixels of the column, inset by 2 on each side.
        const Rect band{ox + left + 2, oy + h - 22, ox + left + w - 2, oy + h - 2};
        VectorPath& path = VectorPath::Shared();
        path.SetRoundRectCorners(band, 2.5, true, true, true, true);
        Rasterizer::Shared().FillPath(path, buffer, ColorBlack, selected ? 200 : 120, false, &area, 0);
        labeler.DrawText(buffer, PanelHelp(kSectionHelp[i])->title, band, Labeler::kCentre, selected ? ColorWhite : ColorGray153,
                         ColorBlack, true, &area, 256);
        DrawSectionIcon(i, selected, (band.left + band.right) / 2, band.top, buffer, area);
    }
    if (dropColumn_ >= 0 && dropIndex_ >= 0) {
        const int left = ColumnLeft(dropColumn_), w = ColumnWidth(dropColumn_);
        // Slot 0 puts the marker at the centre of an empty column or just inside a full one. A
        // later slot puts it in the gap before that slot, since tools start 12 pixels in.
        int x = dropIndex_ == 0 ? (CountInCategory(dropColumn_) == 0 ? left + w / 2 - 1 : left + 10) : left + kSlot * dropIndex_ + 11;
        int top = h / 3, bottom = h / 3 + 30, width = 2;
        // An allowed drop gets a bar that is 1 pixel wider, 4 pixels taller and white.
        if (allowed_) top -= 2, bottom += 2, width = 3;
        buffer.FillRect(ox + x, oy + top, ox + x + width, oy + bottom, allowed_ ? ColorWhite : ColorGray179, 256, &area);
    }
    // A short bar runs from the chain's top down to the single selected tool, and only when the
    // tool sits below the top.
    if (const ToolControl* tool = SelectedTool()) {
        const Rect r = tool->GetRect();
        if (r.top > 0) buffer.FillRect(ox + r.left + 9, oy, ox + r.left + 13, oy + r.top, ColorGray179, 256, &area);
    }
}
