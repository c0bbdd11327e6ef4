#pragma once

class OGLContext;

// The start-up probe the editor and the engine run once on their device, with their context current,
// before they choose between the graphics card and the processor. True when the card is usable (the
// required extensions and rectangle textures). An ATI card with rectangle textures of 8192 or more
// gets the 32-bit float flag: in the editor whenever the capability query passed, in the engine
// (`float32NeedsRectangles`) only when rectangle textures were found too.
bool ProbeGraphicsCard(OGLContext& device, bool float32NeedsRectangles);
