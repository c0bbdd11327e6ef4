// 'pano' PanalogOutput: graphics-card program.
#include "core/tools/pano_PanalogOutput.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The result stays linear: only the pending operation is written.
void PanalogOutput::BuildGpuProgram(Pipeline& p) {
    ToolProgram::WriteInOpenProgram(p, [](LowLevelShader&) {});
}

}  // namespace Algorithm
