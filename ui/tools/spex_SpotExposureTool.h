// 'spex' Spot Exposure: panel with on-image handles.
#pragma once
#include "ui/tools/ToolControl.h"

// A ToolControl subclass that declares its own parameters. It reports an image overlay of kind 1
// whose handle indices map to parameters through OverlayParameter, and it lays out three groups.
class SpotExposureTool : public ToolControl {
public:
    SpotExposureTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    const char* ParameterHelp(int index) const override;
    std::string ShortName() const override { return "SpotExposure"; }
    bool HasImageOverlay() const override { return true; }
    int OverlayKind() const override { return 1; }
    // Returns the parameter bound to the given on-image handle index.
    DoubleParameter* OverlayParameter(int handle) const override;
    int GroupCount() const override { return 3; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
