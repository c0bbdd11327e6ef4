// 'lgg2' LGG2: graphics-card program.
#include "core/tools/lgg2_LGG2.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"
#include "render/gpu/programs/ColorCorrectorProgram.h"

namespace Algorithm {

void LGG2::BuildGpuProgram(Pipeline& p) {
    // The soft gamma starts a pass of its own.
    p.FlushPass(true);
    ColorCorrectorProgram::Build(p, *this, ColorCorrectorProgram::Kind::kSoftGamma);
}

}  // namespace Algorithm
