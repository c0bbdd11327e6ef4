// 'dflr' Deflare: panel.
#pragma once
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolIcons.h"

class DeflareTool : public ToolControl {
public:
    DeflareTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const uint8_t* IconBits() const override { return ToolIconBitsFor(toolId); }
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "Deflare"; }
};
