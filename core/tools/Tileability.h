#pragma once
#include "core/tools/ToolId.h"

// Whether a tool goes through the tiled render with its neighbours, in the passes that run the
// tools between whole-image passes (what the engine tells hosts: a look of such tools can be
// rendered tile by tile). Tools that look at the whole picture (blurs that spread across it, grain
// seeded by position, geometry that moves pixels between pieces) run a whole-image pass of their
// own instead. Unknown ids count as tileable: they render nothing.
bool TileabilityTable(ToolId id);

// Whether a tileable tool renders any piece of an image as it renders the whole: false for the tools
// whose result at a pixel depends on other pixels (the blurs inside the keyer, pop and test, the
// flip's turn of the whole picture); a pass holding one of them runs over the whole image at once.
bool RendersOnPieces(ToolId id);

// Whether every pixel the tool writes depends only on the pixels at the same place (of the current
// and the loaded image) and on its position: such tools render a band of rows as they render the
// whole frame, to the byte. Tileable tools that blur inside (the keyer, pop, test), mirror the frame
// or keep images for later tools (intermediate, mask 2 reading them) are not point tools.
bool RendersPointByPoint(ToolId id);

// Whether a whole-image tool reads only the image it is given (what it blurs and what it lays the
// result over), never the loaded frame: a render through such tools may read that frame's rows where
// the host holds them instead of holding it whole.
bool ReadsOnlyCurrentImage(ToolId id);
