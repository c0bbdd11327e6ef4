#include "ui/tools/star_StarFilterTool.h"

#include <new>

#include "platform/ExceptionInfo.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/AngleControl.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"
#include "ui/tools/anam_AnamorphicTool.h"

namespace {
constexpr const char* kLabels[] = {"Size:", "Threshold:", "Threshold Softness:", "Boost:", "Angle:"};
constexpr int kAngle = 4;
}  // namespace

StarFilterTool::StarFilterTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'star') {
    displayName = "Star Filter";
}

void StarFilterTool::DeclareParameters() {
    DeleteAll();
    HandleRows::AddLog(*this, kLabels[0], 1, 200, 10, 307, 0.650327, 6.50327);
    ToolPanel::AddDouble(*this, kLabels[1], "", 0, 9.9, 0.9, 3, 991, 0.01, 0.05);
    ToolPanel::AddDouble(*this, kLabels[2], "", 0, 1, 0.2, 2, 321, 0.003125, 0.015625);
    ToolPanel::AddDouble(*this, kLabels[3], "", -10, 10, 2, 2, 201, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[4], "", -180, 180, 45, 2, 3601, 0.1, 0.5);
    AddColorControl(true, 1, 1, 1);
    HandleRows::AddSwitch(*this, "ShowMask");
}

const char* StarFilterTool::ParameterLabel(int index) const { return index >= 0 && index < 5 ? kLabels[index] : ""; }

void StarFilterTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    if (group == 0) {
        layout.first = 0;
        layout.last = 3;
        layout.height = 80;
        layout.rowHeight = 16;
        layout.valueWidth = 55;
        layout.decimalOffset = 27;
    } else if (group == 1) {
        layout.first = layout.last = kAngle;
        layout.height = 68;
        layout.title = "Angle";
    } else {
        layout.first = 5;
        layout.last = 7;
        layout.height = 190;
        layout.title = "Color";
    }
}

void StarFilterTool::LayoutGroup(int group, ControlPane* subGroup) {
    if (group == 0) {
        LayoutFlareValues(*this, subGroup);
        return;
    }
    if (group == 2) {
        AddColorPicker(subGroup, true, 0, 0, 0);
        return;
    }
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (!sub) return;
    Parameter* angle = Find(ParameterLabel(kAngle));
    const Rect b = sub->GetRect();
    const int R = b.Width(), B = b.Height();
    auto* dial = new (std::nothrow) AngleControl(sub, {50, 5, 110, 65});
    if (!dial) throw App::ExceptionInfo{14, {}};
    sub->AddChild(dial, true);
    dial->BindParameter(angle);
    dial->SyncFromParameters();
    auto* scrubber = new (std::nothrow) NumericScrubber(sub, {R - 85, 16, R - 30, 32}, 30, nullptr, nullptr);
    if (!scrubber) throw App::ExceptionInfo{14, {}};
    sub->AddChild(scrubber, true);
    scrubber->BindParameter(angle);
    scrubber->SyncFromParameters();
    sub->AddPolarTrackballZone({4, 1, R - 34, B - 1}, angle, nullptr, angle, 0.01, 0.01, 0.1);
}

bool StarFilterTool::IsThresholdParameter(int index) const { return FlareThresholdParameter(index); }
