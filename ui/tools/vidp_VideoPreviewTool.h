// 'vidp' Video monitor: panel. The output's panel for the preview tool, without the "Setup:" row.
#pragma once
#include "ui/tools/vido_VideoOutputTool.h"

class VideoPreviewTool : public VideoOutputTool {
public:
    VideoPreviewTool(ControlPane* parent, const Rect& rect);
    void LayoutGroup(int group, ControlPane* subGroup) override;
    std::vector<LinkToggle> LinkToggles() const override;

protected:
    bool AcceptsEngineTool(ToolId id) const override;
    std::vector<std::pair<uint32_t, const char*>> LinkedRows() const override;
};
