// 'mono' Black & White: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class MonochromeTool : public ToolControl {
public:
    MonochromeTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "Black&White"; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
