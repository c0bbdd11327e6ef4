// 'shol' Shoulder: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class ShoulderTool : public ToolControl {
public:
    ShoulderTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "Shoulder"; }
};
