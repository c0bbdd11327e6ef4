// 'lift' Crush: panel.
#pragma once
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolIcons.h"

// The Crush panel is built on ToolControl instead of a row table. It declares its own parameters,
// labels, help text and layout, and it reports two groups. The icon is looked up by the tool's id.
class PerceptualLiftTool : public ToolControl {
public:
    PerceptualLiftTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const uint8_t* IconBits() const override { return ToolIconBitsFor(toolId); }
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "Crush"; }
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
