// '3wcc' 3-Way Color Corrector: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class ThreeWayCCTool : public ToolControl {
public:
    ThreeWayCCTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "3WayCC"; }
    int GroupCount() const override { return 4; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    bool IsThresholdParameter(int index) const override { return index >= 0 && index <= 2; }
};
