// 'vidp' Video monitor: panel. The output's panel for the preview tool, without the "Setup:" row.
#pragma once
#include "ui/tools/vido_VideoOutputTool.h"

class VideoPreviewTool : public VideoOutputTool {
public:
    using MonitorLinkParam = IOLinkSwitch<11>;
    using MonitorGammaParam = IOLinkedDouble<12>;
    using MonitorSRGBParam = IOLinkedBool<13>;
    using MonitorITURParam = IOLinkedBool<14>;
    using MonitorStretchParam = IOLinkedDouble<15>;
    using MonitorStretchBreakParam = IOLinkedDouble<16>;
    using MonitorRollParam = IOLinkedDouble<17>;
    using MonitorColorParam = IOLinkedColor<18>;

    VideoPreviewTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    std::vector<LinkToggle> LinkToggles() const override;

protected:
    bool AcceptsEngineTool(ToolId id) const override;
    std::vector<std::pair<uint32_t, const char*>> LinkedRows() const override;
};
