// 'huer' Hue Rotation: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class HueTool : public ToolControl {
public:
    HueTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "HueRotation"; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
};
