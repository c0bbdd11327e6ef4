// 'skin' SkinOverlay: graphics-card program.
#include "core/tools/skin_SkinOverlay.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace Algorithm {

// The grid reads each pixel's own place, so it starts a pass whose coordinates are the frame's.
void SkinOverlay::BuildGpuProgram(Pipeline& p) {
    int32_t w = 0, h = 0;
    p.GetRenderSize(&w, &h, false);
    const double aspect = p.PixelAspect();
    p.FlushPass(true);
    p.ProgramBuilder()->EmitSkinOverlay(w, h, aspect);
}

}  // namespace Algorithm
