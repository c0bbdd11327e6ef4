// 'ouga' OutputGamma: graphics-card program.
#include "core/tools/ouga_OutputGamma.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void OutputGamma::BuildGpuProgram(Pipeline& p) {
    // The output transfer reserves its own room, stage by stage.
    p.BeginProgram(true);
    p.FlushLinearOp();
    p.ProgramBuilder()->EmitOutputTransfer(Value(0), 0.0, 0.0, 0.0, Value(1) == 1.0, false);
}

}  // namespace Algorithm
