// 'wmcl' WarmCool: graphics-card program.
#include "core/tools/wmcl_WarmCool.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void WarmCool::BuildGpuProgram(Pipeline& p) {
    // Warm lowers red and raises blue by the same stops; the tint moves green against red.
    const double w = Value(0), tint = Value(1), g = std::exp2(Value(2));
    p.AddRGBGain(std::exp2(-w - tint) * g, std::exp2(tint) * g, std::exp2(w) * g);
}

}  // namespace Algorithm
