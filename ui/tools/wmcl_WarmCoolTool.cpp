// 'wmcl' Warm/Cool: panel.
#include "ui/tools/wmcl_WarmCoolTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/toolkit/ColorSquare.h"
#include "ui/toolkit/ChildPanes.h"

namespace {
constexpr PanelRow kRows[] = {
    {.label = "Warm/Cool:", .minimum = -99.9, .maximum = 99.9, .value = 0, .decimals = 3},
    {.label = "Tint:", .minimum = -99.9, .maximum = 99.9, .value = 0, .decimals = 3},
    ExposureCompensationRow(0),
};
// The second group shows warm/cool and tint again as a colour square.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 2, .height = 67}, {.first = 0, .last = 1, .height = 150}};
}  // namespace

constinit const RowPanelSpec kWarmCoolPanel{'wmcl', "Warm/Cool", "WarmCool", kRows, kGroups};

void WarmCoolTool::LayoutGroup(int group, ControlPane* subGroup) {
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (group == 0 || !sub) {
        RowPanel::LayoutGroup(group, subGroup);
        return;
    }
    // The square sits at the group's top: its title band is not skipped.
    const Rect r{10, 0, 160, 150};
    auto* square = NewPane<ColorSquare>(sub, r);
    sub->AddChild(square, true);
    Parameter* warm = Find(ParameterLabel(0));
    Parameter* tint = Find(ParameterLabel(1));
    square->BindParameter(warm);
    square->BindParameter(tint);
    square->SyncFromParameters();
    sub->AddXYTrackballZone(r, warm, tint, nullptr, 0.001, -0.001, 0.1);
}
