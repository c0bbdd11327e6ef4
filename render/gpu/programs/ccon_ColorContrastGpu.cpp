// 'ccon' ColorContrast: graphics-card program.
#include "core/tools/ccon_ColorContrast.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void ColorContrast::BuildGpuProgram(Pipeline& p) {
    const double m = std::max(0.001, Value(0)), e = Value(1);
    const double red = Value(2), green = Value(3), blue = Value(4);
    if (red == 1.0 && green == 1.0 && blue == 1.0) {
        p.AddGain(std::exp2(e));
        return;
    }
    // (x / m)^k_c m 2^e per channel, the exponents being the values themselves.
    p.BeginProgram(true);
    p.AddGain(1.0 / m);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        ToolProgram::ClampLow(s);
        s.EmitPowVec(0, 0, 1, std::max(0.01, red), std::max(0.01, green), std::max(0.01, blue));
        s.EmitMulScalar(0, 0, m * std::exp2(e));
        ToolProgram::ClampHigh(s);
    });
}

}  // namespace Algorithm
