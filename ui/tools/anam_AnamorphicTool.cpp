/*
 * Defines the Anamorphic Flare panel as data: six rows, a show-mask group and a colour picker
 * group. It adds one rule: the Reflection Boost row is enabled only while Reflection is on.
 * PublishValue re-checks that rule whenever the Reflection row changes.
 */
#include "ui/tools/anam_AnamorphicTool.h"

#include "app/model/DoubleParameter.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/EditorServices.h"

namespace {
// Index of the Reflection row in kRows; Reflection Boost is the next row, which ParameterControlId
// maps to 'refb'.
constexpr int kReflection = 4;

constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Size:", .unit = "%", .minimum = 1, .maximum = 500, .value = 200, .decimals = 2},
    kFlareThresholdRow,
    kFlareSoftnessRow,
    {.label = "Boost:", .minimum = -10, .maximum = 10, .value = 0, .decimals = 2},
    BoolRow("Reflection:", false),
    {.label = "Reflection Boost:", .minimum = -10, .maximum = 10, .value = -2, .decimals = 2},
};
// The value group spans all six rows, 0 to 5; the picker group starts at row 6.
constexpr PanelGroup kGroups[] = {WithShowMask({.first = 0, .last = 5, .height = 118, .valueWidth = 55, .decimalOffset = 27}),
                                  PickerGroup(6, "Color")};
}  // namespace

constinit const RowPanelSpec kAnamorphicPanel{
    .id = 'anam',
    .displayName = "Anamorphic Flare",
    .shortName = "AnamorphFlr",
    .rows = kRows,
    .groups = kGroups,
    .colour = PanelColour{true, 0.001, 0.005, 2.0},
    .firstThreshold = 1,
    .lastThreshold = 1,
    .afterColour = kFlareShowMask,
};

uint32_t AnamorphicTool::ParameterControlId(int index) const { return index == 4 ? 'refl' : index == 5 ? 'refb' : 0; }

void AnamorphicTool::PublishValue(int index, Parameter* parameter) {
    RowPanel::PublishValue(index, parameter);
    if (index == kReflection) UpdateDependentControls();
}

void AnamorphicTool::UpdateDependentControls() {
    EditorServices* panel = Host();
    EditPanel* edit = panel ? panel->ActiveEditPanel() : nullptr;
    // Only the edit panel currently showing this tool has the boost control to enable.
    if (!edit || edit->Tool() != this) return;
    edit->SetChildEnabled('refb', ValueAsDouble(kReflection) != 0.0, false, true);
}
