// 'grex' Grad Exposure: panel with on-image handles.
#pragma once
#include "ui/tools/ToolControl.h"

// A ToolControl with the same short name, overlay kind 2 and group count of three as
// kGradExposurePanel, but with its own parameter declarations, labels and help.
class GradExposureTool : public ToolControl {
public:
    GradExposureTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "GradExposure"; }
    bool HasImageOverlay() const override { return true; }
    int OverlayKind() const override { return 2; }
    // Maps an on-image handle index to one of the tool's DoubleParameter values.
    DoubleParameter* OverlayParameter(int handle) const override;
    int GroupCount() const override { return 3; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
