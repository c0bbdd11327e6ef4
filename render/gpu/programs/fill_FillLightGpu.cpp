// 'fill' FillLight: graphics-card program.
#include "core/tools/fill_FillLight.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void FillLight::BuildGpuProgram(Pipeline& p) {
    // Value 1 is in stops: 1 stop gives a gain of 2.
    const double range = Value(0), gain = std::exp2(Value(1));
    const double red = Value(2), green = Value(3), blue = Value(4);
    // Written into the open program after the pending linear operation, with room reserved for
    // both.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitFillLight(range, gain, red, green, blue); });
}

}  // namespace Algorithm
