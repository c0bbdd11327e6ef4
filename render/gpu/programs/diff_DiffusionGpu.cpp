// 'diff' Diffusion: graphics-card program.
#include "core/tools/diff_Diffusion.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/BlurCombineCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The blurred picture added as a glow over the darkened sharp one. The highlight bias bends the
// picture by a power before it is kept and blurred, and the inverse power straightens the result.
void Diffusion::BuildGpuProgram(Pipeline& p) {
    const double bias = Value(4);
    const bool bent = bias != 0.0;
    if (bent) {
        const double before = bias < 0.0 ? 1.0 / (1.0 - bias) : 1.0 + bias;
        ToolProgram::WriteInOpenProgram(p, [before](LowLevelShader& s) {
            s.EmitMax(0.0);
            s.EmitPowScalar(0, 0, before);
        });
    }
    BlurCombine::KeepAndBlur(p, Value(0) / 100.0);
    LowLevelShader& s = *p.ProgramBuilder();
    s.EmitDiffusion(0.0, Value(1) / 6.0, Value(3) / 100.0, Value(2) / 100.0, Value(6), Value(7), Value(8), 1.0);
    if (bent) s.EmitPowScalar(0, 0, bias > 0.0 ? 1.0 / (1.0 + bias) : 1.0 - bias);
    if (Value(5) != 0.0) p.AddGain(std::exp2(Value(5)));
}

}  // namespace Algorithm
