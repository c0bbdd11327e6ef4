// 'cont' Contrast: panel.
#pragma once
#include "ui/tools/ToolControl.h"

// A ToolControl that declares its own parameters and gives label and help text for each parameter
// index.
class ContrastTool : public ToolControl {
public:
    ContrastTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
};
