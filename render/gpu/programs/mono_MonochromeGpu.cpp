// 'mono' Monochrome: graphics-card program.
#include "core/tools/mono_Monochrome.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Monochrome::BuildGpuProgram(Pipeline& p) {
    // The weighted sum in every channel, the weights as they stand.
    const double r = Value(0), g = Value(1), b = Value(2);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitDot3(0, 0, r, g, b); });
}

}  // namespace Algorithm
