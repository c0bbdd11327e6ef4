// 'rhsl' Ranged HSL: panel.
#include "ui/tools/rhsl_RangedHSLTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/TitledControls.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kSigned, "Master Hue:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "Master Sat:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "Master Lum:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueR:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueO:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueY:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueG:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueC:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueB:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueP:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "HueM:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatR:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatO:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatY:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatG:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatC:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatB:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatP:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "SatM:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumR:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumO:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumY:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumG:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumC:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumB:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumP:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "LumM:", "%", -100, 100, 0, 1, 201, 1, 5},
};
constexpr PanelGroup kGroups[] = {{0, 2, 70, "Master", 60, 18, 32}, {3, 26, 160, "Offset", 60, 18, 32}};
constexpr const char* kBands[] = {"R", "O", "Y", "G", "C", "B", "P", "M"};
}  // namespace

constinit const RowPanelSpec kRangedHSLPanel{'rhsl', "Ranged HSL", "RangedHSL", kRows, kGroups};

void RangedHSLTool::LayoutGroup(int group, ControlPane* subGroup) {
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (group == 0 || !sub) {
        RowPanel::LayoutGroup(group, subGroup);
        return;
    }
    // One row per band: its letter, then hue, saturation and lightness.
    const GroupLayout& layout = sub->layout;
    const int left = 0, right = sub->GetRect().Width(), h = layout.rowHeight;
    const int top = layout.flags[0] ? 16 : 0;
    const int column = (right - left - 20) / 3;
    MainPanel* panel = Host();
    for (int b = 0; b < 8; ++b) {
        const int y = top + b * h;
        MakeTextLabel(sub, {left, y, left + 20, y + h}, kBands[b], 1, nullptr, 0, nullptr);
        for (int k = 0; k < 3; ++k) {
            ControlPane* row = MakeTitledScrubber(sub, {left + k * column, y, left + 20 + (k + 1) * column, y + h}, layout.valueWidth,
                                                  layout.decimalOffset, "", 0, this, ParameterLabel(3 + b + 8 * k), nullptr, nullptr,
                                                  nullptr);
            if (panel && row && row->ChildAt(0)) panel->AddFocusable(row->ChildAt(0));
        }
    }
}
