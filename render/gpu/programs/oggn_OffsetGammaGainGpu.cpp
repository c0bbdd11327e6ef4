// 'oggn' OffsetGammaGain: graphics-card program.
#include "core/tools/oggn_OffsetGammaGain.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"
#include "render/gpu/programs/ColorCorrectorProgram.h"

namespace Algorithm {

void OffsetGammaGain::BuildGpuProgram(Pipeline& p) {
    // As with the lift tool, the shared builder does the work, here with the offset kind, writing
    // into whatever pass is open without flushing first.
    ColorCorrectorProgram::Build(p, *this, ColorCorrectorProgram::Kind::kOffset);
}

}  // namespace Algorithm
