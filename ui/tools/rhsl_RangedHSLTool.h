// 'rhsl' Ranged HSL: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class RangedHSLTool : public ToolControl {
public:
    RangedHSLTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "RangedHSL"; }
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
