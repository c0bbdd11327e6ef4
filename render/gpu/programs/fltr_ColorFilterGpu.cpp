// 'fltr' ColorFilter: graphics-card program.
#include "core/tools/fltr_ColorFilter.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The boost Value(3) is in stops and scales all three factors alike: boost 1 turns factors 0.5, 1,
// 1 into 1, 2, 2.
void ColorFilter::BuildGpuProgram(Pipeline& p) {
    const double g = std::exp2(Value(3));
    p.AddRGBGain(Value(0) * g, Value(1) * g, Value(2) * g);
}

}  // namespace Algorithm
