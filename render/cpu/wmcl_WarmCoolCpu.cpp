// 'wmcl' WarmCool: processor render.
#include "core/tools/wmcl_WarmCool.h"

#include <cmath>

#include "render/cpu/CpuContext.h"

namespace Algorithm {

void WarmCool::RenderCpu(Pipeline&, CpuContext& context) {
    // Warm/cool moves stops from red to blue, tint from red to green; the pass runs even at 0, 0, 0.
    const double w = Value(0), t = Value(1), e = std::exp2(Value(2));
    context.MulVec(std::exp2(-w) * std::exp2(-t) * e, std::exp2(t) * e, std::exp2(w) * e, 1.0);
}

}  // namespace Algorithm
