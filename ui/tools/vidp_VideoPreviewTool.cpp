/*
 * Reuses the video output panel under id 'vidp' at the preview stage. Group 0 lays out the curve
 * rows without "Setup:", and the toggle and linked-row lists drop the ITU-R link. The panel
 * accepts engine tools with either the preview or the output id.
 */
#include "ui/tools/vidp_VideoPreviewTool.h"

#include "ui/toolkit/ColorPicker.h"

VideoPreviewTool::VideoPreviewTool(ControlPane* parent, const Rect& rect) : VideoOutputTool(parent, rect, 'vidp', kPreviewStage) {}

void VideoPreviewTool::LayoutGroup(int group, ControlPane* subGroup) {
    if (group != 0) {
        VideoOutputTool::LayoutGroup(group, subGroup);
        return;
    }
    // The monitor has no "Setup:" control; its row 9 still follows the link and is written.
    LayoutRows(subGroup, {7, 8, 10, 11, 12});
    AddLinkToggles(subGroup);
}

std::vector<IOTool::LinkToggle> VideoPreviewTool::LinkToggles() const {
    // Roll's second value is 68 here, compared with 85 in the output tool's list.
    return {{1, 0, 'lnkg', "linkGamma"}, {2, 17, 'lnks', "linkSRGB"}, {4, 34, 'lnkt', "linkStretch"}, {5, 68, 'lnkr', "linkRoll"}};
}

std::vector<std::pair<uint32_t, const char*>> VideoPreviewTool::LinkedRows() const {
    return {{'gama', "linkGamma"}, {'sRGB', "linkSRGB"}, {'stre', "linkStretch"}, {'sbrk', "linkStretch"}, {'roll', "linkRoll"},
            {ColorPicker::kId, "linkGrayRef"}};
}

bool VideoPreviewTool::AcceptsEngineTool(ToolId id) const {
    return id == 'vidp' || id == 'vido';
}
