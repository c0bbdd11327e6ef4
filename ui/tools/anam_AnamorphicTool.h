// 'anam' Anamorphic Flare: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class AnamorphicTool : public ToolControl {
public:
    AnamorphicTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    uint32_t ParameterControlId(int index) const override;
    std::string ShortName() const override { return "AnamorphFlr"; }
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    bool IsThresholdParameter(int index) const override;
    void UpdateDependentControls() override;
    double PreviewScale() const override { return 4.0; }
    void PublishValue(int index, Parameter* parameter) override;
};

// The flare panels' threshold row: its changes also ask the grading tool to show what passes it.
bool FlareThresholdParameter(int index);
// The first group's "Show Mask" switch, then the default rows.
void LayoutFlareValues(ToolControl& tool, ControlPane* subGroup);
