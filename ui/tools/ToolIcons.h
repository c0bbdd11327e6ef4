#pragma once
#include <cstdint>

#include "core/tools/GenericWorld.h"
#include "core/tools/ToolId.h"

// Which picture each tool kind's face shows, for the kinds whose panel class is not built yet; a
// panel of its own answers IconBits and SecondIconBits itself.
const uint8_t* ToolIconBitsFor(ToolId id);
const Int8PixelARGB* ToolSecondIconFor(ToolId id);
double ToolPreviewScaleFor(ToolId id);
