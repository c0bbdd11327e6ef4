// 'flip' Flip: graphics-card program.
#include "core/tools/flip_Flip.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace Algorithm {

// The image turned by 180 degrees: every pixel reads another, so it starts a pass of its own.
void Flip::BuildGpuProgram(Pipeline& p) {
    p.FlushPass(true);
    int32_t w = 0, h = 0;
    p.GetRenderSize(&w, &h, false);
    p.ProgramBuilder()->EmitFlip(w, h);
}

}  // namespace Algorithm
