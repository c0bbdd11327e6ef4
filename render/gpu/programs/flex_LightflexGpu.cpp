// 'flex' Lightflex: graphics-card program.
#include "core/tools/flex_Lightflex.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Lightflex::BuildGpuProgram(Pipeline& p) {
    // Light of the colour, 2^boost strong, added to every pixel.
    const double b = std::exp2(Value(0));
    const double r = Value(2) * b, g = Value(3) * b, bl = Value(4) * b;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitAddVec(0, 0, r, g, bl, 0.0); });
    p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
