/*
 * Defines the star filter's rows and groups, and builds the angle group by hand. That group is a
 * dial, a numeric scrubber and a polar trackball zone, all three bound to the one angle parameter.
 * Every other group goes through RowPanel's row layout. The first group also gets a show-mask
 * control through WithShowMask, and the spec names kFlareShowMask to follow the colour settings.
 */
#include "ui/tools/star_StarFilterTool.h"

#include <new>

#include "platform/ExceptionInfo.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/AngleControl.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/tools/anam_AnamorphicTool.h"
#include "ui/toolkit/ChildPanes.h"

namespace {
// The index of the angle row. Group 1 and the parameter lookup in LayoutGroup both use it, so it
// has to match the row order.
constexpr int kAngle = 4;

constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Size:", .unit = "%", .minimum = 1, .maximum = 200, .value = 10, .decimals = 2},
    kFlareThresholdRow,
    kFlareSoftnessRow,
    {.label = "Boost:", .minimum = -10, .maximum = 10, .value = 2, .decimals = 2},
    {.label = "Angle:", .minimum = -180, .maximum = 180, .value = 45, .decimals = 2},
};
// Rows 0–3 go in the first group with a show-mask added, the angle gets its own 68-pixel group,
// and the picker starts at 5, just past the five rows.
constexpr PanelGroup kGroups[] = {WithShowMask({.first = 0, .last = 3, .height = 80, .valueWidth = 55, .rowHeight = 16,
                                                .decimalOffset = 27}),
                                  {.first = kAngle, .last = kAngle, .height = 68, .title = "Angle"}, PickerGroup(5, "Color")};
}  // namespace

// A threshold range of 1 to 1 points at row 1, the flare threshold row.
constinit const RowPanelSpec kStarFilterPanel{
    .id = 'star',
    .displayName = "Star Filter",
    .shortName = "StarFilter",
    .rows = kRows,
    .groups = kGroups,
    .colour = PanelColour{true, 1, 1, 1},
    .firstThreshold = 1,
    .lastThreshold = 1,
    .afterColour = kFlareShowMask,
};

void StarFilterTool::LayoutGroup(int group, ControlPane* subGroup) {
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    // Only the angle group with an EditPanel::SubGroup is built here. Everything else falls back
    // to RowPanel.
    if (group != 1 || !sub) {
        RowPanel::LayoutGroup(group, subGroup);
        return;
    }
    // The angle is found by its row's label, and all three controls below are bound to this one
    // parameter.
    Parameter* angle = Find(ParameterLabel(kAngle));
    const Rect b = sub->GetRect();
    const int R = b.Width(), B = b.Height();
    // A fixed 60-pixel square dial near the left edge.
    auto* dial = NewPane<AngleControl>(sub, Rect{50, 5, 110, 65});
    sub->AddChild(dial, true);
    dial->BindParameter(angle);
    // Each control syncs right after binding so that it opens showing the current angle.
    dial->SyncFromParameters();
    // The scrubber sits 85 to 30 pixels in from the right edge, so in a 200-wide group it spans x
    // 115 to 170.
    auto* scrubber = NewPane<NumericScrubber>(sub, Rect{R - 85, 16, R - 30, 32}, 30, nullptr, nullptr);
    sub->AddChild(scrubber, true);
    scrubber->BindParameter(angle);
    scrubber->SyncFromParameters();
    // The drag zone runs from x 4 to 34 short of the right edge and from y 1 to 1 short of the
    // bottom, and it drives the angle with the three step values given.
    sub->AddPolarTrackballZone({4, 1, R - 34, B - 1}, angle, nullptr, angle, 0.01, 0.01, 0.1);
}
