// 'test' Test: panel.
#pragma once
#include "ui/tools/ToolControl.h"

class TestTool : public ToolControl {
public:
    TestTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    bool HasLivePreview() const override { return false; }
};
