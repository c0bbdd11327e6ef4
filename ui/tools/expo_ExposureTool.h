// 'expo' Exposure: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kExposurePanel;

class ExposureTool : public RowPanel {
public:
    ExposureTool(ControlPane* parent, const Rect& rect) : RowPanel(parent, rect, kExposurePanel) {}
    // The frame of the exposure strip the face shows for a "Stops:" value.
    static int FaceFrame(double stops);
    // The face shows a frame of the exposure strip instead of a rendered preview.
    void RefreshPreview(ImageBuffer& face, const Rect& icon) override;
};
