// 'rhsl' Ranged HSL: panel.
#include "ui/tools/rhsl_RangedHSLTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/tools/ColorPanelsCommon.h"

namespace {
constexpr const char* kLabels[] = {"Master Hue:", "Master Sat:", "Master Lum:", "HueR:", "HueO:", "HueY:", "HueG:",
                                   "HueC:",       "HueB:",       "HueP:",       "HueM:", "SatR:", "SatO:", "SatY:",
                                   "SatG:",       "SatC:",       "SatB:",       "SatP:", "SatM:", "LumR:", "LumO:",
                                   "LumY:",       "LumG:",       "LumC:",       "LumB:", "LumP:", "LumM:"};
constexpr const char* kBands[] = {"R", "O", "Y", "G", "C", "B", "P", "M"};
}  // namespace

RangedHSLTool::RangedHSLTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'rhsl') { displayName = "Ranged HSL"; }

void RangedHSLTool::DeclareParameters() {
    DeleteAll();
    for (const char* label : kLabels) PanelKit::AddSigned(*this, label, "%", -100, 100, 0, 1, 201, 1, 5);
}

const char* RangedHSLTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 27, index); }

void RangedHSLTool::DescribeLayout(int group, GroupLayout& layout) const {
    if (group == 0) PanelKit::Describe(*this, layout, {0, 2, 70, "Master", 60, 18, 32});
    else PanelKit::Describe(*this, layout, {3, 26, 160, "Offset", 60, 18, 32});
}

void RangedHSLTool::LayoutGroup(int group, ControlPane* subGroup) {
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (group == 0 || !sub) {
        ToolControl::LayoutGroup(group, subGroup);
        return;
    }
    // One row per band: its letter, then hue, saturation and lightness.
    const GroupLayout& layout = sub->layout;
    const int left = 0, right = sub->GetRect().Width(), h = layout.rowHeight;
    const int top = layout.flags[0] ? 16 : 0;
    const int column = (right - left - 20) / 3;
    MainPanel* panel = MainPanel::FromPane(sub);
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
