// 'inga' InputGamma: processor render.
#include "core/tools/inga_InputGamma.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

// Value 0 the gamma, value 1 the sRGB switch.
void InputGamma::RenderCpu(Pipeline&, CpuContext& context) {
    context.ToLinear(Value(0), 0.0, 0.0, 0.0, 0.0, 0.0, Value(1) == 1.0, false);
}

}  // namespace Algorithm
