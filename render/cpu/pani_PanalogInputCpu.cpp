// 'pani' PanalogInput: processor render.
#include <cmath>

#include "CpuRender/CpuIO.h"
#include "core/tools/PanalogDecodeTable.h"
#include "core/tools/pani_PanalogInput.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

void PanalogInput::RenderCpu(Pipeline&, CpuContext& context) {
    context.Kernels();
    KernelRegion region;
    // The decode runs only when a step opens; the setup switch is on only for exactly 1.0.
    if (context.BeginOp(region, true))
        ::PanalogInput(region, PanalogDecodeTable.data(), kPanalogEntryCount, Value(kSetup) == 1.0);
    // Compensation is in stops and scales by 2^stops: 1 doubles, -1 halves, and zero skips the
    // pass.
    if (const double stops = Value(kExposureCompensation); stops != 0.0) context.MulScalar(std::exp2(stops));
}

}  // namespace Algorithm
