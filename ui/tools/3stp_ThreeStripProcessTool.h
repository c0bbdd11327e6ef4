// '3stp' 3-Strip Process: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class ThreeStripProcessTool : public ToolControl {
public:
    ThreeStripProcessTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "3StripProc"; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
};
