// 'shol' Shoulder: graphics-card program.
#include "core/tools/shol_Shoulder.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The third value is a percentage, so 50 becomes 0.5; all three are copied into the lambda, which
// writes the shoulder into the open program.
void Shoulder::BuildGpuProgram(Pipeline& p) {
    const double start = Value(0), brightest = Value(1), amount = Value(2) / 100.0;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitShoulder(start, brightest, amount); });
}

}  // namespace Algorithm
