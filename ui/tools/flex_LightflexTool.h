// 'flex' Lightflex: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class LightflexTool : public ToolControl {
public:
    LightflexTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
