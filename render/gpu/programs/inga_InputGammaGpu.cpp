// 'inga' InputGamma: graphics-card program.
#include "core/tools/inga_InputGamma.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void InputGamma::BuildGpuProgram(Pipeline& p) {
    const double gamma = Value(0);
    // Only exactly 1.0 selects the sRGB curve; any other value, 0.5 for example, keeps the plain
    // gamma of Value(0).
    const bool srgb = Value(1) == 1.0;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        // Only gamma and the sRGB flag vary; the other arguments are fixed constants for this
        // tool.
        s.EmitInputTransfer(gamma, 0.0, 0.0, 0.0, 0.0, 0.0, srgb, false);
    });
}

}  // namespace Algorithm
