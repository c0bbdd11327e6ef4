// 'pani' Panalog input and 'pano' Panalog output: panels.
#pragma once
#include "ui/tools/IOTool.h"

// An input panel over IOTool with its own row list and two groups, and with the pixel aspect row
// at index 2.
class PanalogInputTool : public IOTool {
public:
    PanalogInputTool(ControlPane* parent, const Rect& rect);
    std::span<const PanelRow> Rows() const override;
    uint32_t ParameterControlId(int index) const override;
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    int PixelAspectIndex() const override { return 2; }

protected:
    // Lets a subclass reuse this panel under a different tool id and stage. PanalogOutputTool uses
    // it with 'pano' and kOutputStage.
    PanalogInputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage);
};

// No Panalog encoding exists: the output panel has no rows.
class PanalogOutputTool : public PanalogInputTool {
public:
    PanalogOutputTool(ControlPane* parent, const Rect& rect);
    std::span<const PanelRow> Rows() const override { return {}; }
    // No index has a control id.
    uint32_t ParameterControlId(int) const override { return 0; }
    int GroupCount() const override { return 1; }
    // Skips the input panel's row ranges and uses ToolControl's layout directly, for the one group
    // it reports.
    void DescribeLayout(int group, GroupLayout& layout) const override { ToolControl::DescribeLayout(group, layout); }
    void LayoutGroup(int group, ControlPane* subGroup) override { ToolControl::LayoutGroup(group, subGroup); }
};
