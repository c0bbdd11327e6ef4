// 'fltr' ColorFilter: processor render.
#include "core/tools/fltr_ColorFilter.h"

#include <cmath>

#include "render/cpu/CpuContext.h"

namespace Algorithm {

void ColorFilter::RenderCpu(Pipeline&, CpuContext& context) {
    // Value 3 is in stops; for example, 1 doubles the three colour factors, while alpha's factor
    // stays 1.
    const double g = Value(3) != 0.0 ? std::exp2(Value(3)) : 1.0;
    context.MulVec(Value(0) * g, Value(1) * g, Value(2) * g, 1.0);
}

}  // namespace Algorithm
