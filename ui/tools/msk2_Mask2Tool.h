// 'msk2' Mask 2: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class Mask2Tool : public ToolControl {
public:
    Mask2Tool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "Mask2"; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
};
