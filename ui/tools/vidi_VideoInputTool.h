// 'vidi' Video input: panel.
#pragma once
#include "ui/tools/IOTool.h"

// Panel class for the input tool; the rows, control ids and group layouts are defined outside this
// header.
class VideoInputTool : public IOTool {
public:
    VideoInputTool(ControlPane* parent, const Rect& rect);
    std::span<const PanelRow> Rows() const override;
    uint32_t ParameterControlId(int index) const override;
    // There are three groups, and each group index is passed to DescribeLayout and LayoutGroup.
    int GroupCount() const override { return 3; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    void UpdateDependentControls() override;
    void PublishValue(int index, Parameter* parameter) override;
    // Row 9 is the one reported as the pixel-aspect row.
    int PixelAspectIndex() const override { return 9; }
};
