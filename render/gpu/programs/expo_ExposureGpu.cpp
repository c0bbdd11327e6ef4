// 'expo' Exposure: graphics-card program.
#include "core/tools/expo_Exposure.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Exposure::BuildGpuProgram(Pipeline& p) {
    // Gain only: 2^stops folds into the pending linear operation.
    p.BeginProgram(true);
    p.AddGain(std::exp2(Value(0)));
}

}  // namespace Algorithm
