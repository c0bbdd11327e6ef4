// '2stp' 2-Strip Process: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class TwoStripProcessTool : public ToolControl {
public:
    TwoStripProcessTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "2StripProc"; }
};
