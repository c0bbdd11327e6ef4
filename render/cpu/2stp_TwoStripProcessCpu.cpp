// '2stp' TwoStripProcess: processor render.
#include "core/tools/2stp_TwoStripProcess.h"

#include <cmath>

#include "render/cpu/CpuContext.h"

namespace Algorithm {

void TwoStripProcess::RenderCpu(Pipeline&, CpuContext& context) {
    // Two records: red, and a blend of green and blue set by the green sensitivity, both printed
    // into green and blue. The exposure is folded into the matrix.
    const double a = Value(0) * 0.01;
    const double g = Value(1) != 0.0 ? std::exp2(Value(1)) : 1.0;
    const double m[16] = {
        g,   0.0,           0.0,           0.0,  //
        0.0, a * g,         a * g,         0.0,  //
        0.0, (1.0 - a) * g, (1.0 - a) * g, 0.0,  //
        0.0, 0.0,           0.0,           1.0,
    };
    context.MulMat(m);
}

}  // namespace Algorithm
