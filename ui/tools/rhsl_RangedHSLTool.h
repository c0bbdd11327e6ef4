// 'rhsl' Ranged HSL: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kRangedHSLPanel;

// A row panel over kRangedHSLPanel that replaces only the offset group's layout, drawing it as a
// band grid.
class RangedHSLTool : public RowPanel {
public:
    RangedHSLTool(ControlPane* parent, const Rect& rect) : RowPanel(parent, rect, kRangedHSLPanel) {}
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
