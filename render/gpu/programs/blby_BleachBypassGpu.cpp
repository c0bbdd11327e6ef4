// 'blby' BleachBypass: graphics-card program.
#include "core/tools/blby_BleachBypass.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void BleachBypass::BuildGpuProgram(Pipeline& p) {
    const double s = Value(0) / 100.0;
    // t0 = (1 - s) t0 + s t0 L, L the Rec. 709 luma.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& sh) {
        sh.EmitDot3(1, 0, 0.2126, 0.7152, 0.0722);
        sh.EmitMul(1, 0, 1);
        sh.EmitLrpConst(0, 0, 1, s);
    });
    p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
