// 'keyr' Keyer: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class KeyerTool : public ToolControl {
public:
    KeyerTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    void DescribeLayout(int group, GroupLayout& layout) const override;
};
