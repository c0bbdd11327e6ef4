/*
 * Builds the video input panel from three parts: gamma, sRGB, setup, stretch, boost and highlight
 * rows, then the shared exposure and aspect rows, then three gray reference colour rows. Only some
 * row indices map to a control id. The rows are split into three groups. Changing the sRGB row
 * refreshes whether the gamma row can be edited in the active edit panel.
 */
#include "ui/tools/vidi_VideoInputTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/panels/EditorServices.h"

namespace {
constexpr PanelRow kHead[] = {
    {.label = "Gamma:", .minimum = 0.5, .maximum = 5, .value = 2.2, .decimals = 2},
    BoolRow("sRGB:", true),
    BoolRow("Setup:", false),
    {.label = "Black Stretch:", .minimum = 0, .maximum = 1, .value = 0, .decimals = 2},
    {.label = "Stretch Below:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 2},
    {.label = "White Boost:", .minimum = 0, .maximum = 100, .value = 0, .decimals = 2, .positions = 10001},
    {.label = "Boost At:", .minimum = 0, .maximum = 1, .value = 0.9, .decimals = 2},
    {.label = "Highlight Roll-on:", .minimum = 0, .maximum = 1, .value = 0, .decimals = 2},
};
// Each gray reference channel starts at 0.18 and is renamed to its red, green or blue parameter
// name.
constexpr PanelRow kGrayReference[] = {Named(ColourRow("Gray Ref R", 0, false, 0.18), "RedParam"),
                                       Named(ColourRow("Gray Ref G", 1, false, 0.18), "GreenParam"),
                                       Named(ColourRow("Gray Ref B", 2, false, 0.18), "BlueParam")};
// Indices 0–7 are the head rows, 8–9 are exposure and aspect, and 10–12 are the gray reference
// rows. The ids and groups below depend on these positions.
constexpr auto kRows = JoinRows(kHead, kExposureAndAspectRows, kGrayReference);
}  // namespace

VideoInputTool::VideoInputTool(ControlPane* parent, const Rect& rect) : IOTool(parent, rect, 'vidi', kInputStage) {
    displayName = "Video";
}

std::span<const PanelRow> VideoInputTool::Rows() const { return kRows; }

// Rows 4–6, the exposure row at 8 and the gray reference rows all return 0.
uint32_t VideoInputTool::ParameterControlId(int index) const {
    switch (index) {
    case 0: return 'gama';
    case 1: return 'sRGB';
    case 2: return 'ITUR';
    case 3: return 'stre';
    case 7: return 'roll';
    case 9: return 'aspe';
    default: return 0;
    }
}

void VideoInputTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0:
        // Nine rows at the base row height plus 21. At 16 per row, for example, that is 16 × 9 +
        // 21 = 165.
        layout.first = 0, layout.last = 8, layout.height = layout.rowHeight * 9 + 21;
        break;
    case 1:
        layout.first = layout.last = 9, layout.height = 56;
        break;
    default:
        // Every group past 1 gets the gray reference rows.
        layout.first = 10, layout.last = 12, layout.height = 190, layout.title = "18% Gray Reference:";
        break;
    }
}

void VideoInputTool::LayoutGroup(int group, ControlPane* subGroup) { LayoutInputGroup(group, subGroup); }

void VideoInputTool::UpdateDependentControls() {
    EditorServices* panel = Host();
    EditPanel* edit = panel ? panel->ActiveEditPanel() : nullptr;
    // Acts only when this tool is the one open in the active edit panel.
    if (!edit || edit->Tool() != this) return;
    // Gamma can be edited only while sRGB, row 1, reads 0.
    EnableRow(*edit, 'gama', ValueAsDouble(1) == 0.0);
    edit->SetNeedsUpdate(true);
}

void VideoInputTool::PublishValue(int index, Parameter* parameter) {
    IOTool::PublishValue(index, parameter);
    // The base class publishes first, so the gamma row is refreshed from the new sRGB value.
    if (index == 1) UpdateDependentControls();
}
