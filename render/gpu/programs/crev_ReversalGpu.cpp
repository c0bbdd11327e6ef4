// 'crev' Reversal: graphics-card program.
#include "core/tools/crev_Reversal.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Reversal::BuildGpuProgram(Pipeline& p) {
    const double s = Value(0) / 100.0;
    // t0 = (1 - s) t0 + s t0^2.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& sh) {
        sh.EmitMul(1, 0, 0);
        sh.EmitLrpConst(0, 0, 1, s);
    });
    p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
