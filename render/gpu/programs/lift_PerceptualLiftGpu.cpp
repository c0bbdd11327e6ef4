// 'lift' PerceptualLift: graphics-card program.
#include "core/tools/lift_PerceptualLift.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void PerceptualLift::BuildGpuProgram(Pipeline& p) {
    // Gamma is floored at 0.1, so zero or a negative value such as -2 becomes 0.1.
    const double gamma = std::max(0.1, Value(0));
    // Subtracting 1 turns a colour value of 1 into 0 and 1.2 into 0.2.
    const double red = Value(2) - 1.0, green = Value(3) - 1.0, blue = Value(4) - 1.0;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitPerceptualLift(gamma, red, green, blue); });
    // Exposure in stops joins the pipeline gain after the lift step.
    p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
