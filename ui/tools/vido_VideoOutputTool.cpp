/*
 * Builds the video output panel from a fixed table of sixteen rows: a LinkAll switch and six link
 * switches (rows 0-6), six curve controls (rows 7-12), and three gray-reference colour rows
 * (13-15). Each value row names the link it follows. LinkedRows pairs control ids with those link
 * names for UpdateLinkedRows, which sets the row enables. The protected constructor takes any tool
 * id and stage, so a subclass can reuse this panel. Publishing the sRGB value reruns the enable
 * pass, so the gamma row stays greyed while sRGB is on.
 */
#include "ui/tools/vido_VideoOutputTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/panels/EditorServices.h"
#include "ui/toolkit/ColorPicker.h"

namespace {
// The gray reference has no row labels: the colour picker shows it.
constexpr PanelRow kRows[] = {
    BoolRow("LinkAll", true),
    LinkSwitch("LinkGamma"),
    LinkSwitch("LinkSRGB"),
    LinkSwitch("LinkITUR"),
    LinkSwitch("LinkStretch"),
    LinkSwitch("LinkRoll"),
    LinkSwitch("LinkGray"),
    {.label = "Gamma:", .minimum = 0.5, .maximum = 5, .value = 2.2, .decimals = 2, .follows = "linkGamma"},
    Follows(BoolRow("sRGB:", true), "linkSRGB"),
    Follows(BoolRow("Setup:", false), "linkITUR601"),
    {.label = "Black Stretch:", .minimum = 0, .maximum = 1, .value = 0, .decimals = 2, .follows = "linkStretch"},
    {.label = "Stretch Below:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 2, .follows = "linkStretch"},
    {.label = "Highlight Roll-off:", .minimum = 0, .maximum = 1, .value = 0, .decimals = 2, .follows = "linkRoll"},
    Follows(Named(ColourRow("", 0, false, 0.18), "RedParam"), "linkGrayRef"),
    Follows(Named(ColourRow("", 1, false, 0.18), "GreenParam"), "linkGrayRef"),
    Follows(Named(ColourRow("", 2, false, 0.18), "BlueParam"), "linkGrayRef"),
};
}  // namespace

// The public constructor always builds the output tool, with id 'vido' at the output stage.
VideoOutputTool::VideoOutputTool(ControlPane* parent, const Rect& rect) : VideoOutputTool(parent, rect, 'vido', kOutputStage) {}

VideoOutputTool::VideoOutputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage) : IOTool(parent, rect, id, stage) {
    displayName = "Video";
}

std::span<const PanelRow> VideoOutputTool::Rows() const { return kRows; }

uint32_t VideoOutputTool::ParameterControlId(int index) const {
    // Each entry maps a row index to its control id. LinkAll (index 0) has no id, and the colour
    // rows 13-15 fall outside the bounds check, so all three return 0.
    static constexpr uint32_t kIds[13] = {0, 'lnkg', 'lnks', 'lnki', 'lnkt', 'lnkr', 'lkgr', 'gama', 'sRGB', 'ITUR', 'stre', 'sbrk', 'roll'};
    return index >= 0 && index < 13 ? kIds[index] : 0;
}

std::vector<IOTool::LinkToggle> VideoOutputTool::LinkToggles() const {
    // Only link rows 1-5 are listed. The gray link (row 6) is handled in LayoutGroup through
    // 'lkgr'. The second values rise by 17 up to 51, then jump to 85 for roll.
    return {{1, 0, 'lnkg', "linkGamma"}, {2, 17, 'lnks', "linkSRGB"}, {3, 34, 'lnki', "linkITUR601"},
            {4, 51, 'lnkt', "linkStretch"}, {5, 85, 'lnkr', "linkRoll"}};
}

std::vector<std::pair<uint32_t, const char*>> VideoOutputTool::LinkedRows() const {
    // Both stretch controls share "linkStretch". The three gray rows appear only once, under the
    // colour picker's id.
    return {{'gama', "linkGamma"}, {'sRGB', "linkSRGB"},    {'ITUR', "linkITUR601"},           {'stre', "linkStretch"},
            {'sbrk', "linkStretch"}, {'roll', "linkRoll"}, {ColorPicker::kId, "linkGrayRef"}};
}

void VideoOutputTool::DescribeLayout(int group, GroupLayout& layout) const {
    // The base fills in defaults first; each branch then overrides only the range, height and
    // title.
    ToolControl::DescribeLayout(group, layout);
    if (group == 0) {
        // Group 0 holds the six curve rows 7-12. With a rowHeight of 16, the height is 16 * 6 + 21
        // = 117.
        layout.first = 7, layout.last = 12, layout.height = layout.rowHeight * 6 + 21;
    } else {
        // GroupCount is 2, so this branch only runs for group 1: the picker over rows 13-15, 206
        // high.
        layout.first = 13, layout.last = 15, layout.height = 190 + 16, layout.title = "18% Gray Reference:";
    }
}

void VideoOutputTool::LayoutGroup(int group, ControlPane* subGroup) { LayoutOutputGroup(group, subGroup, 'lkgr', 6, "linkGrayRef"); }

// The first list holds the gray rows plus their link row 6. The second holds the curve rows 7-12,
// then link rows 1-5 and LinkAll 0.
void VideoOutputTool::ResetGroup(int group) { ResetOutputGroup(group, {13, 14, 15, 6}, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 0}); }

void VideoOutputTool::UpdateDependentControls() {
    UpdateLinkedRows(LinkedRows(), 'lkgr');
    // The gamma row is moot while the sRGB curve is on, as the panel reads "sRGB:".
    EditorServices* panel = Host();
    // With no host or no active panel, only the link enables are applied.
    EditPanel* edit = panel ? panel->ActiveEditPanel() : nullptr;
    // Gamma is disabled only when this tool owns the active edit panel and row 8 (sRGB) is
    // nonzero.
    if (edit && edit->Tool() == this && ValueAsDouble(8) != 0.0) EnableRow(*edit, 'gama', false);
}

void VideoOutputTool::PublishValue(int index, Parameter* parameter) {
    IOTool::PublishValue(index, parameter);
    // This runs after the base has published, so the check reads the new sRGB value.
    if (index == 8) UpdateDependentControls();
}
