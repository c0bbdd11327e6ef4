// 'fltr' Color Filter: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kColorFilterPanel;

class ImageBuffer;

class ColorFilterTool : public RowPanel {
public:
    ColorFilterTool(ControlPane* parent, const Rect& rect) : RowPanel(parent, rect, kColorFilterPanel) {}
    // Brightens the face's icon rectangle toward the filter colour (white before any values exist).
    void RefreshPreview(ImageBuffer& face, const Rect& icon) override;
};
