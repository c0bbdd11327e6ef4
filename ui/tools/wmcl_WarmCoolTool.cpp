// 'wmcl' Warm/Cool: panel.
#include "ui/tools/wmcl_WarmCoolTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/toolkit/ColorSquare.h"
#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Warm/Cool:", "Tint:", "Exposure Compensation:"};
}

WarmCoolTool::WarmCoolTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'wmcl') { displayName = "Warm/Cool"; }

void WarmCoolTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "", -99.9, 99.9, 0, 3, 19981, 0.01, 0.05);
    ToolPanel::AddDouble(*this, kLabels[1], "", -99.9, 99.9, 0, 3, 19981, 0.01, 0.05);
    PanelKit::AddExposureCompensation(*this, 0);
}

const char* WarmCoolTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 3, index); }
const char* WarmCoolTool::ParameterHelp(int index) const { return PanelKit::RowTwoHelp(index); }

void WarmCoolTool::DescribeLayout(int group, GroupLayout& layout) const {
    if (group == 0) PanelKit::Describe(*this, layout, {0, 2, 67});
    else PanelKit::Describe(*this, layout, {0, 1, 150});
}

void WarmCoolTool::LayoutGroup(int group, ControlPane* subGroup) {
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (group == 0 || !sub) {
        ToolControl::LayoutGroup(group, subGroup);
        return;
    }
    // The square sits at the group's top: its title band is not skipped.
    const Rect r{10, 0, 160, 150};
    auto* square = new ColorSquare(sub, r);
    sub->AddChild(square, true);
    Parameter* warm = Find(ParameterLabel(0));
    Parameter* tint = Find(ParameterLabel(1));
    square->BindParameter(warm);
    square->BindParameter(tint);
    square->SyncFromParameters();
    sub->AddXYTrackballZone(r, warm, tint, nullptr, 0.001, -0.001, 0.1);
}
