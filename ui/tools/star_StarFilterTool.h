// 'star' Star Filter: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class StarFilterTool : public ToolControl {
public:
    StarFilterTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "StarFilter"; }
    int GroupCount() const override { return 3; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    bool IsThresholdParameter(int index) const override;
    double PreviewScale() const override { return 4.0; }
};
