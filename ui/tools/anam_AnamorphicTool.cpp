#include "ui/tools/anam_AnamorphicTool.h"

#include "app/model/DoubleParameter.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Size:", "Threshold:", "Threshold Softness:", "Boost:", "Reflection:", "Reflection Boost:"};
constexpr int kReflection = 4;
}  // namespace

bool FlareThresholdParameter(int index) { return index == 1; }

void LayoutFlareValues(ToolControl& tool, ControlPane* subGroup) {
    auto* group = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (!group) return;
    group->AddShowMaskToggle(tool.Find("ShowMask"));
    tool.ToolControl::LayoutGroup(0, group);
}

AnamorphicTool::AnamorphicTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'anam') {
    displayName = "Anamorphic Flare";
}

void AnamorphicTool::DeclareParameters() {
    DeleteAll();
    HandleRows::AddLog(*this, kLabels[0], 1, 500, 200, 360, 1.38997, 13.8997);
    ToolPanel::AddDouble(*this, kLabels[1], "", 0, 9.9, 0.9, 3, 991, 0.01, 0.05);
    ToolPanel::AddDouble(*this, kLabels[2], "", 0, 1, 0.2, 2, 321, 0.003125, 0.015625);
    ToolPanel::AddDouble(*this, kLabels[3], "", -10, 10, 0, 2, 201, 0.1, 0.5);
    HandleRows::AddSwitch(*this, kLabels[4]);
    ToolPanel::AddDouble(*this, kLabels[5], "", -10, 10, -2, 2, 201, 0.1, 0.5);
    AddColorControl(true, 0.001, 0.005, 2.0);
    HandleRows::AddSwitch(*this, "ShowMask");
}

const char* AnamorphicTool::ParameterLabel(int index) const { return index >= 0 && index < 6 ? kLabels[index] : ""; }

uint32_t AnamorphicTool::ParameterControlId(int index) const { return index == 4 ? 'refl' : index == 5 ? 'refb' : 0; }

void AnamorphicTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    if (group == 0) {
        layout.first = 0;
        layout.last = 5;
        layout.height = 118;
        layout.valueWidth = 55;
        layout.decimalOffset = 27;
    } else {
        layout.first = 6;
        layout.last = 8;
        layout.height = 190;
        layout.title = "Color";
    }
}

void AnamorphicTool::LayoutGroup(int group, ControlPane* subGroup) {
    if (group == 0) LayoutFlareValues(*this, subGroup);
    else AddColorPicker(subGroup, true, 0, 0, 0);
}

bool AnamorphicTool::IsThresholdParameter(int index) const { return FlareThresholdParameter(index); }

void AnamorphicTool::PublishValue(int index, Parameter* parameter) {
    ToolControl::PublishValue(index, parameter);
    if (index == kReflection) UpdateDependentControls();
}

void AnamorphicTool::UpdateDependentControls() {
    MainPanel* panel = MainPanel::FromPane(this);
    EditPanel* edit = panel ? panel->ActiveEditPanel() : nullptr;
    if (!edit || edit->Tool() != this) return;
    edit->SetChildEnabled('refb', ValueAsDouble(kReflection) != 0.0, false, true);
}
