#include "app/shell/RendererChoice.h"

#include "render/gpu/GraphicsProbe.h"
#include "render/gpu/OGLContext.h"

bool ProbeCardOnContext(const Platform::GlContextHandle& context, OGLContext& device) {
    if (!context || !Platform::MakeGlContextCurrent(context)) return false;
    // The editor's rule: an ATI card of 8192 or more gets 32-bit floats whenever the query passed.
    const bool usable = ProbeGraphicsCard(device, false);
    Platform::MakeGlContextCurrent({});
    return usable;
}
