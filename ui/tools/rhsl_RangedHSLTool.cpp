// 'rhsl' Ranged HSL: panel.
#include "ui/tools/rhsl_RangedHSLTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/panels/EditorServices.h"
#include "ui/toolkit/TitledControls.h"

namespace {
// Twenty-seven signed percent rows: three master rows, then eight hue offsets, eight saturation
// offsets and eight lightness offsets. Each block of eight is in the band order R, O, Y, G, C, B,
// P, M. LayoutGroup relies on this order to find a row as 3 + band + 8 × component, so reordering
// the rows breaks the grid.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kSigned, .label = "Master Hue:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "Master Sat:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "Master Lum:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueR:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueO:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueY:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueG:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueC:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueB:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueP:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "HueM:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatR:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatO:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatY:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatG:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatC:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatB:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatP:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "SatM:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumR:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumO:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumY:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumG:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumC:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumB:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumP:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "LumM:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
};
// Group 0 holds the master rows 0–2 and is laid out as a plain list. Group 1 holds rows 3–26, all
// 24 band rows, and LayoutGroup draws it as a grid of eight lines.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 2, .height = 70, .title = "Master", .valueWidth = 60, .rowHeight = 18,
                                   .decimalOffset = 32},
                                  {.first = 3, .last = 26, .height = 160, .title = "Offset", .valueWidth = 60, .rowHeight = 18,
                                   .decimalOffset = 32}};
// Band letters, one for each grid line, in the same order as each block of eight rows.
constexpr const char* kBands[] = {"R", "O", "Y", "G", "C", "B", "P", "M"};
}  // namespace

constinit const RowPanelSpec kRangedHSLPanel{'rhsl', "Ranged HSL", "RangedHSL", kRows, kGroups};

// Group 0 is passed to RowPanel as a plain row list, and so is any sub-pane that is not an
// EditPanel::SubGroup, since the grid needs that sub-pane's layout. Every other group is built as
// eight lines, each with a 20-pixel letter and three titled scrubbers.
void RangedHSLTool::LayoutGroup(int group, ControlPane* subGroup) {
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (group == 0 || !sub) {
        RowPanel::LayoutGroup(group, subGroup);
        return;
    }
    // One row per band: its letter, then hue, saturation and lightness.
    const GroupLayout& layout = sub->layout;
    // Each scrubber column gets a third of the width left after the 20-pixel letter column, using
    // integer division. For a 200-pixel pane that is (200 − 0 − 20) / 3 = 60.
    const int left = 0, right = sub->GetRect().Width(), h = layout.rowHeight;
    // When the layout's first flag is set, the grid starts 16 pixels down.
    const int top = layout.flags[0] ? 16 : 0;
    const int column = (right - left - 20) / 3;
    // Host may be null. The scrubbers are still built in that case, but they are not registered
    // for focus.
    EditorServices* panel = Host();
    for (int b = 0; b < 8; ++b) {
        // Line b sits b row heights below the top. With the flag set and a row height of 18, band
        // M (b = 7) starts at 16 + 7 × 18 = 142.
        const int y = top + b * h;
        MakeTextLabel(sub, {left, y, left + 20, y + h}, kBands[b], 1, nullptr, 0, nullptr);
        for (int k = 0; k < 3; ++k) {
            // Scrubber k spans from k columns in to 20 past k + 1 columns, so with a column of 60,
            // k = 1 covers x 60 to 140. It is bound by the label of row 3 + b + 8k. For band Y (b
            // = 2) and saturation (k = 1) that is row 13, "SatY:". Its own title is left empty
            // because the band letter is drawn in the row.
            ControlPane* row = MakeTitledScrubber(sub, {left + k * column, y, left + 20 + (k + 1) * column, y + h}, layout.valueWidth,
                                                  layout.decimalOffset, "", 0, this, ParameterLabel(3 + b + 8 * k), nullptr, nullptr,
                                                  nullptr);
            // Only the scrubber's first child is added to the focus chain, and only when the host,
            // the row and that child all exist.
            if (panel && row && row->ChildAt(0)) panel->AddFocusable(row->ChildAt(0));
        }
    }
}
