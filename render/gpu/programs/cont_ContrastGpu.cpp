// 'cont' Contrast: graphics-card program.
#include "core/tools/cont_Contrast.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Contrast::BuildGpuProgram(Pipeline& p) {
    const double c = Value(0), m = std::max(0.001, Value(1)), e = Value(2);
    if (c == 0.0) {
        p.AddGain(std::exp2(e));
        return;
    }
    // (x / m)^k m 2^e: the pivot keeps its brightness; the division folds into the pending operation.
    p.BeginProgram(true);
    p.AddGain(1.0 / m);
    const double exponent = c < 0.0 ? 1.0 / (1.0 - c) : 1.0 + c;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        ToolProgram::ClampLow(s);
        s.EmitPowScalar(0, 0, exponent);
        s.EmitMulScalar(0, 0, m * std::exp2(e));
        ToolProgram::ClampHigh(s);
    });
}

}  // namespace Algorithm
