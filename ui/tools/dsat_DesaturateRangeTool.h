// 'dsat' Ranged Saturation: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class DesaturateRangeTool : public ToolControl {
public:
    DesaturateRangeTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "RangedSat"; }
    int GroupCount() const override { return 4; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    bool IsThresholdParameter(int index) const override { return index >= 3 && index <= 5; }
};
