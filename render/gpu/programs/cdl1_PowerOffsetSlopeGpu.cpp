// 'cdl1' PowerOffsetSlope: graphics-card program.
#include "core/tools/cdl1_PowerOffsetSlope.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"
#include "render/gpu/programs/ColorCorrectorProgram.h"

namespace Algorithm {

void PowerOffsetSlope::BuildGpuProgram(Pipeline& p) {
    // All the work is done by the shared colour-corrector builder, and the kind selects its slope,
    // offset and power form.
    ColorCorrectorProgram::Build(p, *this, ColorCorrectorProgram::Kind::kSlopeOffsetPower);
}

}  // namespace Algorithm
