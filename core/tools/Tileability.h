#pragma once
#include "core/tools/ToolId.h"

// Whether a tool renders correctly on any piece of an image in isolation. Tools that look at the
// whole picture (blurs that spread across it, grain seeded by position, geometry that moves pixels
// between pieces) need a whole-image pass instead. Unknown ids count as tileable: they render nothing.
bool TileabilityTable(ToolId id);
