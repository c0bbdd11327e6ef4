// '3stp' ThreeStripProcess: graphics-card program.
#include "core/tools/3stp_ThreeStripProcess.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// Contrast is the first value times 0.1, so 50 gives 5. The program clamps from above, and the
// second value adds a gain of 2^value.
void ThreeStripProcess::BuildGpuProgram(Pipeline& p) {
    const double contrast = Value(0) * 0.1;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitThreeStripProcess(contrast);
        ToolProgram::ClampHigh(s);
    });
    p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
