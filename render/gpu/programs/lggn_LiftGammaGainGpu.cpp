// 'lggn' LiftGammaGain: graphics-card program.
#include "core/tools/lggn_LiftGammaGain.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"
#include "render/gpu/programs/ColorCorrectorProgram.h"

namespace Algorithm {

void LiftGammaGain::BuildGpuProgram(Pipeline& p) {
    // The shared colour-corrector builder does the work with the lift kind; unlike LGG2, no pass
    // is flushed first.
    ColorCorrectorProgram::Build(p, *this, ColorCorrectorProgram::Kind::kLift);
}

}  // namespace Algorithm
