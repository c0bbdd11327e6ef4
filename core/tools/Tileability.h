#pragma once
#include "core/tools/ToolId.h"

// Whether a tool renders correctly on any piece of an image in isolation. Tools that look at the
// whole picture (blurs that spread across it, grain seeded by position, geometry that moves pixels
// between pieces) need a whole-image pass instead. Unknown ids count as tileable: they render nothing.
bool TileabilityTable(ToolId id);

// Whether every pixel the tool writes depends only on the pixels at the same place (of the current
// and the loaded image) and on its position: such tools render a band of rows as they render the
// whole frame, to the byte. Tileable tools that blur inside (the keyer, pop, test), mirror the frame
// or keep images for later tools (intermediate, mask 2 reading them) are not point tools.
bool RendersPointByPoint(ToolId id);
