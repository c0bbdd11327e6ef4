/*
 * Lays out the edit groups of tools with handles as titled scrubber rows plus trackball zones
 * bound to the same parameters. Each layout reads first, last, rowHeight, valueWidth and
 * decimalOffset from the sub-group's layout. It walks parameter indices from first up to last,
 * placing rows from 16 pixels below the group's top, one rowHeight apart. x / y parameter pairs
 * share one row and consume two indices; the rows after them get one index each. Component maps a
 * handle number to a parameter by offset from a given first index.
 */
#include "ui/tools/HandleToolRows.h"

#include "app/model/DoubleParameter.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/tools/ToolHelp.h"

namespace HandleRows {

ControlPane* AddScrubber(ToolControl& tool, ControlPane* group, const Rect& row, int index, int valueWidth, int decimalOffset) {
    Parameter* parameter = tool.At(index);
    // Nothing is made when the index has no parameter or the group is missing.
    if (!parameter || !group) return nullptr;
    const uint32_t id = tool.ParameterControlId(index);
    ControlPane* made = MakeTitledScrubber(group, row, valueWidth, decimalOffset, tool.ParameterLabel(index), id, &tool,
                                           parameter->Name(), nullptr, nullptr, nullptr);
    if (!made) return nullptr;
    // The first child gets the same id as the titled pane, so both carry the parameter's control
    // id.
    if (ControlPane* value = made->ChildAt(0)) value->SetId(id);
    // As every row of a panel: its own help where it has one (the others show the tool's).
    made->SetHelpEntry(ToolRowHelpEntry(tool.ParameterHelp(index)));
    return made;
}

namespace {

EditPanel::SubGroup* AsGroup(ControlPane* pane) { return dynamic_cast<EditPanel::SubGroup*>(pane); }

// An x / y pair on one row: x over [left, split), y over [split, right), values centred.
void AddPair(ToolControl& tool, EditPanel::SubGroup& group, int top, int left, int split, int right, int index) {
    // Both halves of a pair use decimal offset 0, unlike the full rows, and take one rowHeight.
    const int h = group.layout.rowHeight;
    AddScrubber(tool, &group, {left, top, split, top + h}, index, group.layout.valueWidth, 0);
    AddScrubber(tool, &group, {split, top, right, top + h}, index + 1, group.layout.valueWidth, 0);
}

void AddPlainZone(ToolControl& tool, EditPanel::SubGroup& group, const Rect& row, int index) {
    // The row's one parameter fills all three slots of the zone.
    if (Parameter* p = tool.At(index)) group.AddTrackballZone(row, p, p, p, 0.1, 0.1, 0.1);
}

}  // namespace

void LayoutSpotRows(ToolControl& tool, ControlPane* pane) {
    EditPanel::SubGroup* group = AsGroup(pane);
    if (!group) return;
    const EditPanel::GroupLayout& layout = group->layout;
    // For example, a group 300 wide splits the pair at 220: x spans 10..220 and y spans 220..290.
    const int right = group->GetRect().Width(), h = layout.rowHeight, f = layout.first;
    int top = 16;
    AddPair(tool, *group, top, 10, right - 80, right - 10, f);
    // The XY zone is two rows tall, covering the pair and the row below, and binds f, f + 1 and f
    // + 2.
    group->AddXYTrackballZone({10, top, right - 2, top + 2 * h}, tool.At(f), tool.At(f + 1), tool.At(f + 2), 0.02, 0.02, 0.5);
    // Only one row is advanced, so the first full row lands on the second row of the XY zone.
    top += h;
    // Full rows start at f + 2. That row already belongs to the XY zone, so it gets only a
    // scrubber; later rows also get a plain zone.
    for (int k = f + 2; k <= layout.last; ++k, top += h) {
        const Rect row{10, top, right - 10, top + h};
        AddScrubber(tool, group, row, k, layout.valueWidth, layout.decimalOffset);
        if (k != f + 2) AddPlainZone(tool, *group, row, k);
    }
}

void LayoutColumnRows(ToolControl& tool, ControlPane* pane, int pointRows, bool spotZone) {
    EditPanel::SubGroup* group = AsGroup(pane);
    if (!group) return;
    const EditPanel::GroupLayout& layout = group->layout;
    const int right = group->GetRect().Width(), h = layout.rowHeight;
    const int width = tool.WidestLabel() + layout.valueWidth + 2;
    // The column starts a third of the way into the free width; for example, right 300 and width
    // 150 give x0 50 and x1 200.
    const int x0 = (right - width) / 3, x1 = x0 + width;
    int top = 16, k = layout.first;
    // Each pair uses two indices and one row, and its x half ends 70 pixels before the column's
    // right edge.
    for (int pair = 0; pair < pointRows; ++pair, k += 2, top += h) {
        AddPair(tool, *group, top, x0, x1 - 70, x1, k);
        // With spotZone the zone reaches over the next row and binds k + 2 as its third parameter.
        // Otherwise it covers only the pair's row, with no third parameter.
        if (spotZone)
            group->AddXYTrackballZone({x0, top, right - 2, top + 2 * h}, tool.At(k), tool.At(k + 1), tool.At(k + 2), 0.02, 0.02,
                                      0.5);
        else group->AddXYTrackballZone({x0, top, right - 2, top + h}, tool.At(k), tool.At(k + 1), nullptr, 0.02, 0.02, 0.5);
    }
    // firstFull is the first index after the pairs, the radius row when spotZone is set.
    const int firstFull = k;
    for (; k <= layout.last; ++k, top += h) {
        const Rect row{x0, top, x1, top + h};
        AddScrubber(tool, group, row, k, layout.valueWidth, layout.decimalOffset);
        // The vignette's radius row belongs to the XY zone above it.
        if (!(spotZone && k == firstFull)) AddPlainZone(tool, *group, row, k);
    }
}

void LayoutPointRows(ToolControl& tool, ControlPane* pane, int lastDecimalOffset) {
    EditPanel::SubGroup* group = AsGroup(pane);
    if (!group) return;
    const EditPanel::GroupLayout& layout = group->layout;
    // w is the inner width. The split lands w / 2 before right - 10, so x and y get equal halves;
    // for example, right 300 gives x 10..150 and y 150..290.
    const int right = group->GetRect().Width(), h = layout.rowHeight, w = right - 20;
    int top = 16, k = layout.first;
    // Exactly two pairs use indices first..first + 3, and each gets its own one-row XY zone.
    for (int pair = 0; pair < 2; ++pair, k += 2, top += h) {
        AddPair(tool, *group, top, 10, right - 10 - w / 2, right - 10, k);
        group->AddXYTrackballZone({10, top, right - 2, top + h}, tool.At(k), tool.At(k + 1), nullptr, 0.02, 0.02, 0.5);
    }
    for (; k <= layout.last; ++k, top += h) {
        const Rect row{10, top, right - 10, top + h};
        // Every full row uses the caller's decimal offset, not the group layout's.
        AddScrubber(tool, group, row, k, layout.valueWidth, lastDecimalOffset);
        AddPlainZone(tool, *group, row, k);
    }
}

DoubleParameter* Component(const ToolControl& tool, int first, int handle, bool midpoint) {
    // Handles 0-3 map to first + handle, and handle 4 maps there only with midpoint. Other handles
    // give null, and so does a parameter that is not a DoubleParameter.
    if (handle < 0 || handle > 4 || (handle == 4 && !midpoint)) return nullptr;
    return dynamic_cast<DoubleParameter*>(tool.At(first + handle));
}

}  // namespace HandleRows
