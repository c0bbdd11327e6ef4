/*
 * Adds single parameters to a ToolControl and describes and builds its edit groups for several
 * colour panels. Each Add function builds one parameter and appends it with tool.Add, so the order
 * of calls fixes each parameter's index. The description and layout helpers then refer to
 * parameters and labels by those indices. The gamma-gain trio declares twelve parameters: two
 * doubles, exposure compensation and nine colour components. It then describes and builds group 0
 * as rows and groups 1-3 as pickers over three components each.
 */
#include "ui/tools/ColorPanelsCommon.h"

#include "app/model/BoolParameter.h"
#include "app/model/LinearColorParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/LogParameter.h"
#include "app/model/SignedPercentParameter.h"
#include "ui/panels/EditPanel.h"
#include "ui/tools/ToolPanelRules.h"

namespace PanelKit {

void AddSigned(ToolControl& tool, const char* name, const char* unit, double minimum, double maximum, double value, int decimals,
               int positions, double small, double large) {
    tool.Add(new SignedPercentParameter(&tool, name, unit, minimum, maximum, value, decimals, positions, small, large));
}

void AddLog(ToolControl& tool, const char* name, const char* unit, double minimum, double maximum, double value, int decimals) {
    tool.Add(new LogParameter(&tool, name, unit, minimum, maximum, value, decimals, 0, 0, 0));
}

void AddBool(ToolControl& tool, const char* name, bool value) { tool.Add(new BoolParameter(&tool, name, "", value)); }

void AddList(ToolControl& tool, const char* name, const char* const* items, int count, int selected) {
    tool.Add(new ListParameter(&tool, name, items, count, selected));
}

void AddColorComponent(ToolControl& tool, const char* name, int component, bool fullRange, double value) {
    // Full range is 0..999.9 over 99991 positions, giving small = 999.9 / 99990 = 0.01 and large
    // 0.05. Otherwise it is 0..1 over 201 positions, giving small 0.005 and large 0.025.
    const double maximum = fullRange ? 999.9 : 1.0;
    const int positions = fullRange ? 99991 : 201;
    const double small = maximum / (positions - 1);
    tool.Add(new LinearColorParameter(&tool, name, "", 0.0, maximum, value, 3, positions, small, 5 * small, component, fullRange));
}

void AddExposureCompensation(ToolControl& tool, double value) {
    // The range -16..16 over 321 positions gives one position per 0.1 stop, shown with two
    // decimals, with a large step of 0.5.
    ToolPanel::AddDouble(tool, "Exposure Compensation:", "", -16, 16, value, 2, 321, 0.1, 0.5);
}

void Describe(const ToolControl& tool, ToolControl::GroupLayout& layout, const PanelGroup& spec) {
    // The qualified call takes the base class's description of group 0, so no override runs. Every
    // spec field is then copied over it, so fields the spec leaves unset overwrite the base values
    // with the spec's defaults.
    tool.ToolControl::DescribeLayout(0, layout);
    layout.first = spec.first;
    layout.last = spec.last;
    layout.height = spec.height;
    layout.title = spec.title;
    layout.valueWidth = spec.valueWidth;
    layout.rowHeight = spec.rowHeight;
    layout.decimalOffset = spec.decimalOffset;
}

const char* LabelAt(const char* const* labels, int count, int index) { return index >= 0 && index < count ? labels[index] : ""; }

void AddShowMask(ToolControl& tool, ControlPane* subGroup, const char* name) {
    // Nothing is added when the pane is not an EditPanel sub-group.
    if (auto* group = dynamic_cast<EditPanel::SubGroup*>(subGroup)) group->AddShowMaskToggle(tool.Find(name));
}

void LayoutCorrectorGroup(ToolControl& tool, int group, ControlPane* subGroup, const char* const* labels, int firstColour,
                          int model) {
    // Group g's three labels start 3 * (g - 1) past firstColour; for example, firstColour 3 and
    // group 2 give labels 6, 7 and 8.
    const int first = firstColour + 3 * (group - 1);
    tool.AddColorPicker(subGroup, true, 0, 1, model, labels[first], labels[first + 1], labels[first + 2]);
}

// Only the index equal to row gets the exposure compensation help; every other index gets null.
const char* HelpOnRow(int row, int index) { return index == row ? ToolPanel::kExposureCompensationHelp : nullptr; }

void DeclareGammaGain(ToolControl& tool, const char* const* labels) {
    // Earlier parameters are cleared so indices restart at 0. Indices 0-1 are the two doubles, 2
    // is exposure compensation, and 3-11 are nine colour components cycling red, green, blue by i
    // % 3.
    tool.DeleteAll();
    ToolPanel::AddDouble(tool, labels[0], "", 0.5, 10, 2.2, 2, 381, 0.025, 0.125);
    ToolPanel::AddDouble(tool, labels[1], "%", 0, 100, 100, 1, 101, 1, 5, true);
    AddExposureCompensation(tool, 0);
    for (int i = 0; i < 9; ++i) AddColorComponent(tool, labels[3 + i], i % 3, true, 1);
}

void DescribeGammaGain(const ToolControl& tool, int group, ToolControl::GroupLayout& layout, const char* const* titles) {
    // Group 0 covers rows 0-2 untitled and 64 high. Group g covers rows 3g..3g+2 titled titles[g];
    // for example, group 2 covers rows 6-8.
    if (group == 0) Describe(tool, layout, {0, 2, 64, nullptr, 50, 16});
    else Describe(tool, layout, {3 * group, 3 * group + 2, 150, titles[group]});
}

void LayoutGammaGain(ToolControl& tool, int group, ControlPane* subGroup, const char* const* labels) {
    // The first picker works in hue, saturation and value, the others in intensity; both panels
    // share this build, so the offset picker does too.
    if (group == 0) tool.ToolControl::LayoutGroup(group, subGroup);
    else LayoutCorrectorGroup(tool, group, subGroup, labels, 3, group == 1 ? 0 : 1);
}

void LayoutRowsThenColor(ToolControl& tool, int group, ControlPane* subGroup) {
    // Group 0 uses the base row layout; any other group gets one colour picker.
    if (group == 0) tool.ToolControl::LayoutGroup(group, subGroup);
    else tool.AddColorPicker(subGroup, false, 0, 0, 0);
}

}  // namespace PanelKit
