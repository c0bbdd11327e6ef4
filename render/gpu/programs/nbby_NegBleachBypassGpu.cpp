// 'nbby' NegBleachBypass: graphics-card program.
#include "core/tools/nbby_NegBleachBypass.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void NegBleachBypass::BuildGpuProgram(Pipeline& p) {
    const double s = Value(0) / 100.0;
    // t0 = t0 + s L, L the Rec. 709 luma.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& sh) {
        sh.EmitDot3(1, 0, 0.2126, 0.7152, 0.0722);
        sh.EmitAdd(1, 0, 1);
        sh.EmitLrpConst(0, 0, 1, s);
    });
    p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
