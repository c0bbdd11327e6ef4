// 'cini' Cineon input and 'cino' Cineon output: panels.
#pragma once
#include "ui/tools/IOTool.h"

class CineonInputTool : public IOTool {
public:
    CineonInputTool(ControlPane* parent, const Rect& rect);
    std::span<const PanelRow> Rows() const override;
    uint32_t ParameterControlId(int index) const override;
    int GroupCount() const override { return 3; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    int PixelAspectIndex() const override { return 6; }

protected:
    CineonInputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage);
};

// The output's rows follow the input's gammas, LAD and middle gray through its links. Its inherited
// pixel-aspect index is its blue gamma's: only the input stage treats it as an aspect.
class CineonOutputTool : public CineonInputTool {
public:
    CineonOutputTool(ControlPane* parent, const Rect& rect);
    std::span<const PanelRow> Rows() const override;
    uint32_t ParameterControlId(int index) const override;
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    void ResetGroup(int group) override;
    void UpdateDependentControls() override;
    int LinkSwitchIndex() const override { return 0; }
    int LastSwitchIndex() const override { return 3; }
    std::vector<LinkToggle> LinkToggles() const override;
};
