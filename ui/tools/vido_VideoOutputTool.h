// 'vido' Video output: panel.
#pragma once
#include "ui/tools/IOTool.h"

class VideoOutputTool : public IOTool {
public:
    VideoOutputTool(ControlPane* parent, const Rect& rect);
    std::span<const PanelRow> Rows() const override;
    uint32_t ParameterControlId(int index) const override;
    // Group 0 holds the curve rows; group 1 holds the gray reference.
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    void ResetGroup(int group) override;
    void UpdateDependentControls() override;
    void PublishValue(int index, Parameter* parameter) override;
    // Link switches run from row 0 (LinkAll) through row 6 (gray link).
    int LinkSwitchIndex() const override { return 0; }
    int LastSwitchIndex() const override { return 6; }
    std::vector<LinkToggle> LinkToggles() const override;

protected:
    // Subclasses call this with their own tool id and stage; the row table and layouts stay the
    // same.
    VideoOutputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage);
    // The ids of the rows a link covers, for the enables.
    virtual std::vector<std::pair<uint32_t, const char*>> LinkedRows() const;
};
