// 'wmcl' Warm/Cool: panel.
#pragma once
#include "ui/tools/RowPanel.h"

// Defined in the .cpp; the constructor uses it.
extern const RowPanelSpec kWarmCoolPanel;

class WarmCoolTool : public RowPanel {
public:
    // All rows and groups come from kWarmCoolPanel.
    WarmCoolTool(ControlPane* parent, const Rect& rect) : RowPanel(parent, rect, kWarmCoolPanel) {}
    void LayoutGroup(int group, ControlPane* subGroup) override;
};
