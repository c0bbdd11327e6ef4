/*
 * Panels for the Cineon input and output stages, built from shared row tables. The input tool
 * lists three gamma rows, LAD and middle grey, then the shared exposure and aspect rows. The
 * output tool is built through the same constructor at the output stage. It puts Link All and
 * three link switches first, then the same gamma and level rows, each wrapped with a link name.
 * Row indices are hard-coded in ParameterControlId, DescribeLayout, LinkToggles and ResetGroup, so
 * reordering a row table means updating all of these.
 */
#include "ui/tools/cini_CineonInputTool.h"

#include "ui/toolkit/ColorPicker.h"

CineonInputTool::CineonInputTool(ControlPane* parent, const Rect& rect) : CineonInputTool(parent, rect, 'cini', kInputStage) {}

// The output tool's constructor also comes through here, so both tools get the display name
// Cineon.
CineonInputTool::CineonInputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage) : IOTool(parent, rect, id, stage) {
    displayName = "Cineon";
}

namespace {
// The output panel reuses these definitions through Follows, so a change here reaches both tools.
constexpr PanelRow kGammas[] = {Named(ColourRow("Red Gamma:", 0, false, 0.49), "RedParam"),
                                Named(ColourRow("Green Gamma:", 1, false, 0.57), "GreenParam"),
                                Named(ColourRow("Blue Gamma:", 2, false, 0.6), "BlueParam")};
constexpr PanelRow kLevels[] = {
    {.label = "LAD:", .minimum = 0, .maximum = 1023, .value = 445, .decimals = 1},
    {.label = "Middle Gray:", .minimum = 0, .maximum = 1, .value = 0.18, .decimals = 3},
};
}  // namespace

// Joined once, in order: gammas at 0 to 2, LAD at 3, middle grey at 4, then the shared rows from
// 5, where 6 has the 'aspe' control.
std::span<const PanelRow> CineonInputTool::Rows() const {
    static constexpr auto kRows = JoinRows(kGammas, kLevels, kExposureAndAspectRows);
    return kRows;
}

// The gamma rows and index 5 have no control id and return 0.
uint32_t CineonInputTool::ParameterControlId(int index) const {
    switch (index) {
    case 3: return 'ladc';
    case 4: return 'midg';
    case 6: return 'aspe';
    default: return 0;
    }
}

void CineonInputTool::DescribeLayout(int group, GroupLayout& layout) const {
    // The base call must come first: it fills defaults such as rowHeight, which group 0 reads.
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0:
        layout.first = 3, layout.last = 4, layout.height = layout.rowHeight * 2 + 21;
        layout.valueWidth = 60, layout.decimalOffset = 27;
        break;
    case 1:
        layout.first = layout.last = 6, layout.height = 56;
        break;
    default:
        // Any group other than 0 and 1 gets the gamma rows.
        layout.first = 0, layout.last = 2, layout.height = 190, layout.title = "Gamma:";
        break;
    }
}

void CineonInputTool::LayoutGroup(int group, ControlPane* subGroup) { LayoutInputGroup(group, subGroup); }

// ---- Output

CineonOutputTool::CineonOutputTool(ControlPane* parent, const Rect& rect) : CineonInputTool(parent, rect, 'cino', kOutputStage) {}

std::span<const PanelRow> CineonOutputTool::Rows() const {
    // Indices 0 to 3 are the switches; 4 to 8 are the input rows, each passed through Follows with
    // its link name.
    static constexpr PanelRow kRows[] = {
        BoolRow("Link All:", true),
        LinkSwitch("Link Gamma:"),
        LinkSwitch("Link LAD:"),
        LinkSwitch("Link Gray:"),
        Follows(kGammas[0], "linkColorGamma"),
        Follows(kGammas[1], "linkColorGamma"),
        Follows(kGammas[2], "linkColorGamma"),
        Follows(kLevels[0], "linkLADf"),
        Follows(kLevels[1], "linkMiddleGray"),
    };
    return kRows;
}

uint32_t CineonOutputTool::ParameterControlId(int index) const {
    // Link All and the three gamma rows have no id; an out-of-range index also gives 0.
    static constexpr uint32_t kIds[9] = {0, 'lnkg', 'lkla', 'lkgr', 0, 0, 0, 'ladc', 'midg'};
    return index >= 0 && index < 9 ? kIds[index] : 0;
}

std::vector<IOTool::LinkToggle> CineonOutputTool::LinkToggles() const {
    return {{2, 0, 'lkla', "linkLADf"}, {3, 17, 'lkgr', "linkMiddleGray"}};
}

void CineonOutputTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    if (group == 0) {
        layout.first = 7, layout.last = 8, layout.height = layout.rowHeight * 2 + 21;
        layout.valueWidth = 60, layout.decimalOffset = 27;
    } else {
        // This group is 16 pixels taller than the input tool's gamma group of 190.
        layout.first = 4, layout.last = 6, layout.height = 190 + 16, layout.title = "Gamma:";
    }
}

void CineonOutputTool::LayoutGroup(int group, ControlPane* subGroup) { LayoutOutputGroup(group, subGroup, 'lnkg', 1, "linkColorGamma"); }

// The index lists mirror the row table: gammas 4 to 6 with their switch 1, then levels 7 and 8
// with switches 2 and 3 and Link All at 0.
void CineonOutputTool::ResetGroup(int group) { ResetOutputGroup(group, {4, 5, 6, 1}, {7, 8, 2, 3, 0}); }

void CineonOutputTool::UpdateDependentControls() {
    // The gamma rows are reached through the colour picker's id rather than a row id.
    UpdateLinkedRows({{'ladc', "linkLADf"}, {'midg', "linkMiddleGray"}, {ColorPicker::kId, "linkColorGamma"}}, 'lnkg');
}
