// 'mask' Mask: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class MaskTool : public ToolControl {
public:
    MaskTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    void DescribeLayout(int group, GroupLayout& layout) const override;
};
