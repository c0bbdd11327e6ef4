#pragma once
#include "ui/tools/ToolControl.h"

class DoubleParameter;

// Pieces the panels with on-image handles (spots and lines) and the lens panels share: the kinds of
// parameters their tables hold, the rows that pair an x with a y, and the handle components.
namespace HandleRows {

void AddLog(ToolControl& tool, const char* name, double minimum, double maximum, double value, int positions, double small,
            double large);
void AddSignedPercent(ToolControl& tool, const char* name, double value, int positions, double small, double large);
void AddQuality(ToolControl& tool);
void AddSwitch(ToolControl& tool, const char* name);
// "Center X:", "Y:", "Radius:", "Spread:" and "Falloff:" of the spot tools; centreSteps 1001 or 201.
void AddSpot(ToolControl& tool, int centrePositions, double spreadDefault, bool falloff);
// "X1:", "Y1:", "X2:", "Y2:" at their defaults: a vertical line from the top edge to the bottom edge.
void AddLinePoints(ToolControl& tool);

// A titled scrubber bound to the row's parameter; null when the row has none.
ControlPane* AddScrubber(ToolControl& tool, ControlPane* group, const Rect& row, int index, int valueWidth, int decimalOffset);

// Spot rows: an x / y row spanning L + 10 .. R - 10, then one full row per further parameter; an XY
// zone over the x / y row and the row below it (x, y, radius), plain zones for the rows after that.
void LayoutSpotRows(ToolControl& tool, ControlPane* group);
// Vignette and Gradient: a column WidestLabel + value width + 2 wide at a third of the free space;
// pointRows x / y pairs first (one pair for the vignette, two for the gradient), then full rows.
// spotZone: one XY zone over the pair and the radius row below (vignette); otherwise one XY zone
// per pair.
void LayoutColumnRows(ToolControl& tool, ControlPane* group, int pointRows, bool spotZone);
// Grad Exposure and Swing-Tilt: two x / y pairs over L + 10 .. R - 10, then full rows with the given
// decimal offset.
void LayoutPointRows(ToolControl& tool, ControlPane* group, int lastDecimalOffset);

// Handle component of a tool whose components 0..3 are parameters first..first + 3 (midpoint: the
// parameter after them, or none when midpoint is false).
DoubleParameter* Component(const ToolControl& tool, int first, int handle, bool midpoint);

}  // namespace HandleRows
