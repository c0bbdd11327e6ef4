// 'pola' Sky Filter: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class PolarizerTool : public ToolControl {
public:
    PolarizerTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "SkyFilter"; }
};
