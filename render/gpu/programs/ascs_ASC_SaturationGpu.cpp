// 'ascs' ASC_Saturation: graphics-card program.
#include "core/tools/ascs_ASC_Saturation.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void ASC_Saturation::BuildGpuProgram(Pipeline& p) {
    const double factor = Value(0);
    // A factor of exactly 1 changes nothing, so no program is opened and the pending operation
    // stays pending.
    if (factor == 1.0) return;
    const double wr = Value(1), wg = Value(2), wb = Value(3);
    // Captured by value, because the writer runs twice: once to measure, once to write.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitSaturationMix(0, 0, 1, factor, wr, wg, wb); });
}

}  // namespace Algorithm
