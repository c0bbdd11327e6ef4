#pragma once
#include "ui/tools/ToolControl.h"

class DoubleParameter;

// How the panels with handles on the picture (spots and lines) lay out their rows, and which rows
// the handles move.
namespace HandleRows {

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
