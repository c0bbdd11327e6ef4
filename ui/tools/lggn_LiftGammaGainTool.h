// 'lggn' Lift-Gamma-Gain: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class LiftGammaGainTool : public ToolControl {
public:
    LiftGammaGainTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "LiftGammaGain"; }
    int GroupCount() const override { return 4; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
