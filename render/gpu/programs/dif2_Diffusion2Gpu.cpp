// 'dif2' Diffusion2: graphics-card program.
#include "core/tools/dif2_Diffusion2.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/BlurCombineCommon.h"

namespace Algorithm {

// The glow tinted after the darkening term is taken; the exposure compensation is the generator's
// output gain.
void Diffusion2::BuildGpuProgram(Pipeline& p) {
    BlurCombine::KeepAndBlur(p, Value(0) / 100.0);
    p.ProgramBuilder()->EmitDiffusion2(Value(1) / 6.0, Value(3) / 100.0, Value(2) / 100.0, Value(5), Value(6),
                                       Value(7), std::exp2(Value(4)));
}

}  // namespace Algorithm
