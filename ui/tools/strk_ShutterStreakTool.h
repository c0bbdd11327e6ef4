// 'strk' Shutter Streak: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class ShutterStreakTool : public ToolControl {
public:
    ShutterStreakTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    std::string ShortName() const override { return "ShutterStrk"; }
};
