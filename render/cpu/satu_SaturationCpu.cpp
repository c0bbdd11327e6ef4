// 'satu' Saturation: processor render.
#include "core/tools/satu_Saturation.h"

#include <cmath>

#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Saturation::RenderCpu(Pipeline&, CpuContext& context) {
    if (Value(0) == 100.0) {
        PointTool::ExposureStep(context, Value(1));
        return;
    }
    const double s = Value(0) * 0.01;
    const double wr = (1.0 - s) * Value(2), wg = (1.0 - s) * Value(3), wb = (1.0 - s) * Value(4);
    // The exposure is folded into the matrix's colour columns: one pass.
    const double g = Value(1) != 0.0 ? std::exp2(Value(1)) : 1.0;
    const double m[16] = {
        (s + wr) * g, wr * g,       wr * g,       0.0,  //
        wg * g,       (s + wg) * g, wg * g,       0.0,  //
        wb * g,       wb * g,       (s + wb) * g, 0.0,  //
        0.0,          0.0,          0.0,          1.0,
    };
    context.MulMat(m);
}

}  // namespace Algorithm
