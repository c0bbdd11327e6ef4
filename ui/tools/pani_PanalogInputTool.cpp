/*
 * Builds the Panalog input panel, and through a protected constructor that takes the id and stage,
 * also the output panel, which reuses it. The input rows are a setup switch followed by the shared
 * exposure and aspect rows, so the aspect row lands at index 2. These rows are laid out in two
 * groups.
 */
#include "ui/tools/pani_PanalogInputTool.h"

PanalogInputTool::PanalogInputTool(ControlPane* parent, const Rect& rect) : PanalogInputTool(parent, rect, 'pani', kInputStage) {}

PanalogInputTool::PanalogInputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage) : IOTool(parent, rect, id, stage) {
    displayName = "Panalog";
}

std::span<const PanelRow> PanalogInputTool::Rows() const {
    static constexpr PanelRow kSetup[] = {BoolRow("Setup:", false)};
    static constexpr auto kRows = JoinRows(kSetup, kExposureAndAspectRows);
    return kRows;
}

// Setup maps to 'ITUR' and aspect maps to 'aspe'. The exposure row at index 1 has no control id.
uint32_t PanalogInputTool::ParameterControlId(int index) const { return index == 0 ? 'ITUR' : index == 2 ? 'aspe' : 0; }

void PanalogInputTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    // Group 0 holds setup and exposure, and group 1 holds the aspect row.
    if (group == 0) layout.first = 0, layout.last = 1;
    else layout.first = layout.last = 2;
    layout.height = 56;
}

void PanalogInputTool::LayoutGroup(int group, ControlPane* subGroup) { LayoutInputGroup(group, subGroup); }

PanalogOutputTool::PanalogOutputTool(ControlPane* parent, const Rect& rect) : PanalogInputTool(parent, rect, 'pano', kOutputStage) {}
