// 'blby' Print Bleach Bypass: panel; the negative's panel shares its rows.
#pragma once
#include "ui/tools/ToolControl.h"

class BleachBypassTool : public ToolControl {
public:
    BleachBypassTool(ControlPane* parent, const Rect& rect) : BleachBypassTool(parent, rect, 'blby', "Print Bleach Bypass") {}
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "PrBlchBypass"; }

protected:
    BleachBypassTool(ControlPane* parent, const Rect& rect, ToolId id, const char* name);
    void DeclareWithExposure(double exposure);
};
