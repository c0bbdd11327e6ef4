#include "ui/tools/HandleToolRows.h"

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/IntegerParameter.h"
#include "app/model/LogParameter.h"
#include "app/model/SignedPercentParameter.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/tools/ToolPanelRules.h"

namespace HandleRows {

void AddLog(ToolControl& tool, const char* name, double minimum, double maximum, double value, int positions, double small,
            double large) {
    tool.Add(new LogParameter(&tool, name, "%", minimum, maximum, value, 2, positions, small, large));
}

void AddSignedPercent(ToolControl& tool, const char* name, double value, int positions, double small, double large) {
    tool.Add(new SignedPercentParameter(&tool, name, "%", -100, 100, value, 1, positions, small, large));
}

void AddQuality(ToolControl& tool) { tool.Add(new IntegerParameter(&tool, "Quality:", "", 1, 10, 3, 10)); }

void AddSwitch(ToolControl& tool, const char* name) { tool.Add(new BoolParameter(&tool, name, "", false)); }

void AddSpot(ToolControl& tool, int centrePositions, double spreadDefault, bool falloff) {
    const double small = centrePositions == 201 ? 1 : 0.2;
    AddSignedPercent(tool, "Center X:", 0, centrePositions, small, 5 * small);
    AddSignedPercent(tool, "Y:", 0, centrePositions, small, 5 * small);
    ToolPanel::AddDouble(tool, "Radius:", "", 0.01, 2, 1, 3, 1001, 0.00199, 0.00995);
    ToolPanel::AddDouble(tool, "Spread:", "", 0, 1, spreadDefault, 3, 1001, 0.001, 0.005);
    if (falloff) ToolPanel::AddDouble(tool, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025);
}

void AddLinePoints(ToolControl& tool) {
    AddSignedPercent(tool, "X1:", 0, 1001, 0.2, 1);
    AddSignedPercent(tool, "Y1:", -50, 1001, 0.2, 1);
    AddSignedPercent(tool, "X2:", 0, 1001, 0.2, 1);
    AddSignedPercent(tool, "Y2:", 50, 1001, 0.2, 1);
}

ControlPane* AddScrubber(ToolControl& tool, ControlPane* group, const Rect& row, int index, int valueWidth, int decimalOffset) {
    Parameter* parameter = tool.At(index);
    if (!parameter || !group) return nullptr;
    const uint32_t id = tool.ParameterControlId(index);
    ControlPane* made = MakeTitledScrubber(group, row, valueWidth, decimalOffset, tool.ParameterLabel(index), id, &tool,
                                           parameter->Name(), nullptr, nullptr, nullptr);
    if (made)
        if (ControlPane* value = made->ChildAt(0)) value->SetId(id);
    return made;
}

namespace {

EditPanel::SubGroup* AsGroup(ControlPane* pane) { return dynamic_cast<EditPanel::SubGroup*>(pane); }

// An x / y pair on one row: x over [left, split), y over [split, right), values centred.
void AddPair(ToolControl& tool, EditPanel::SubGroup& group, int top, int left, int split, int right, int index) {
    const int h = group.layout.rowHeight;
    AddScrubber(tool, &group, {left, top, split, top + h}, index, group.layout.valueWidth, 0);
    AddScrubber(tool, &group, {split, top, right, top + h}, index + 1, group.layout.valueWidth, 0);
}

void AddPlainZone(ToolControl& tool, EditPanel::SubGroup& group, const Rect& row, int index) {
    if (Parameter* p = tool.At(index)) group.AddTrackballZone(row, p, p, p, 0.1, 0.1, 0.1);
}

}  // namespace

void LayoutSpotRows(ToolControl& tool, ControlPane* pane) {
    EditPanel::SubGroup* group = AsGroup(pane);
    if (!group) return;
    const EditPanel::GroupLayout& layout = group->layout;
    const int right = group->GetRect().Width(), h = layout.rowHeight, f = layout.first;
    int top = 16;
    AddPair(tool, *group, top, 10, right - 80, right - 10, f);
    group->AddXYTrackballZone({10, top, right - 2, top + 2 * h}, tool.At(f), tool.At(f + 1), tool.At(f + 2), 0.02, 0.02, 0.5);
    top += h;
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
    const int x0 = (right - width) / 3, x1 = x0 + width;
    int top = 16, k = layout.first;
    for (int pair = 0; pair < pointRows; ++pair, k += 2, top += h) {
        AddPair(tool, *group, top, x0, x1 - 70, x1, k);
        if (spotZone)
            group->AddXYTrackballZone({x0, top, right - 2, top + 2 * h}, tool.At(k), tool.At(k + 1), tool.At(k + 2), 0.02, 0.02,
                                      0.5);
        else group->AddXYTrackballZone({x0, top, right - 2, top + h}, tool.At(k), tool.At(k + 1), nullptr, 0.02, 0.02, 0.5);
    }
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
    const int right = group->GetRect().Width(), h = layout.rowHeight, w = right - 20;
    int top = 16, k = layout.first;
    for (int pair = 0; pair < 2; ++pair, k += 2, top += h) {
        AddPair(tool, *group, top, 10, right - 10 - w / 2, right - 10, k);
        group->AddXYTrackballZone({10, top, right - 2, top + h}, tool.At(k), tool.At(k + 1), nullptr, 0.02, 0.02, 0.5);
    }
    for (; k <= layout.last; ++k, top += h) {
        const Rect row{10, top, right - 10, top + h};
        AddScrubber(tool, group, row, k, layout.valueWidth, lastDecimalOffset);
        AddPlainZone(tool, *group, row, k);
    }
}

DoubleParameter* Component(const ToolControl& tool, int first, int handle, bool midpoint) {
    if (handle < 0 || handle > 4 || (handle == 4 && !midpoint)) return nullptr;
    return dynamic_cast<DoubleParameter*>(tool.At(first + handle));
}

}  // namespace HandleRows
