// 'chab' Chromatic Aberration: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class ChromaticAberrationTool : public ToolControl {
public:
    ChromaticAberrationTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "ChromaticAb"; }
};
