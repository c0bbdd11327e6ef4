#pragma once
#include "ui/tools/RowPanel.h"
#include "ui/tools/ToolControl.h"

// Pieces the colour, corrector, film, mask, contrast and diffusion panels share.
namespace PanelKit {

// A SignedPercentParameter with the positions and steps the tables give.
void AddSigned(ToolControl& tool, const char* name, const char* unit, double minimum, double maximum, double value, int decimals,
               int positions, double small, double large);
// A LogParameter; its positions and steps follow from log2(maximum / minimum) and the decimals.
void AddLog(ToolControl& tool, const char* name, const char* unit, double minimum, double maximum, double value, int decimals);
void AddBool(ToolControl& tool, const char* name, bool value);
void AddList(ToolControl& tool, const char* name, const char* const* items, int count, int selected);
// One LinearColorParameter (component 0 red, 1 green, 2 blue), made as AddColorControl makes them.
void AddColorComponent(ToolControl& tool, const char* name, int component, bool fullRange, double value);
// "Exposure Compensation:": stops -16 .. 16.
void AddExposureCompensation(ToolControl& tool, double value);

// The base description with the fields a panel's group changes.
void Describe(const ToolControl& tool, ToolControl::GroupLayout& layout, const PanelGroup& spec);

// labels[index] inside the list, the empty text outside.
const char* LabelAt(const char* const* labels, int count, int index);

// The "Show Mask" toggle of a sub-group, bound to the tool's parameter of that name.
void AddShowMask(ToolControl& tool, ControlPane* subGroup, const char* name);

// Groups 1-3 of the three corrector panels: a short picker over the group's three components.
void LayoutCorrectorGroup(ToolControl& tool, int group, ControlPane* subGroup, const char* const* labels, int firstColour,
                          int model);

// The "Exposure Compensation" help on one row only.
const char* HelpOnRow(int row, int index);
inline const char* RowTwoHelp(int index) { return HelpOnRow(2, index); }
inline const char* RowOneHelp(int index) { return HelpOnRow(1, index); }

// Lift-Gamma-Gain and Offset-Gamma-Gain: one declaration, description and build over their labels.
void DeclareGammaGain(ToolControl& tool, const char* const* labels);
void DescribeGammaGain(const ToolControl& tool, int group, ToolControl::GroupLayout& layout, const char* const* titles);
void LayoutGammaGain(ToolControl& tool, int group, ControlPane* subGroup, const char* const* labels);

// Color Filter and the diffusion panels: group 0 as rows, group 1 a picker of the default colour names.
void LayoutRowsThenColor(ToolControl& tool, int group, ControlPane* subGroup);

}  // namespace PanelKit
