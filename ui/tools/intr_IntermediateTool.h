// 'intr' Intermediate: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class IntermediateTool : public ToolControl {
public:
    IntermediateTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
};
