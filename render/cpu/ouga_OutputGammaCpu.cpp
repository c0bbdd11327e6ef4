// 'ouga' OutputGamma: processor render.
#include "core/tools/ouga_OutputGamma.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

// Value 0 the gamma, value 1 the sRGB switch.
void OutputGamma::RenderCpu(Pipeline&, CpuContext& context) { context.FromLinear(Value(0), 0.0, 0.0, 0.0, Value(1) == 1.0, false); }

}  // namespace Algorithm
