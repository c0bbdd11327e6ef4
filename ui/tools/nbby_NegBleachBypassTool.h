// 'nbby' Neg Bleach Bypass: panel.
#pragma once
#include "ui/tools/blby_BleachBypassTool.h"

class NegBleachBypassTool : public BleachBypassTool {
public:
    NegBleachBypassTool(ControlPane* parent, const Rect& rect) : BleachBypassTool(parent, rect, 'nbby', "Neg Bleach Bypass") {}
    // The negative's look starts a stop under, the print's a stop over.
    void DeclareParameters() override { DeclareWithExposure(-1); }
    std::string ShortName() const override { return "NegBlchBypass"; }
};
