#pragma once
#include <cstdint>

#include "platform/gl/GlContext.h"

class OGLContext;

// The start-up probe of the graphics card on the user-interface thread's context: made current for
// the probe and none current afterwards (the render thread renders in a context of its own). False
// without a context, or when the card is not usable (on Mesa unless RADIVARO_GL_VENDOR overrides it).
bool ProbeCardOnContext(const Platform::GlContextHandle& context, OGLContext& device);
