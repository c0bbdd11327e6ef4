// 'star' Star Filter: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kStarFilterPanel;

// The angle has a dial of its own.
class StarFilterTool : public RowPanel {
public:
    StarFilterTool(ControlPane* parent, const Rect& rect) : RowPanel(parent, rect, kStarFilterPanel) {}
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
