// 'ascs' ASC_Saturation: processor render.
#include "core/tools/ascs_ASC_Saturation.h"

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

// Saturation 1 is the identity whatever the weights: no pass.
void ASC_Saturation::RenderCpu(Pipeline&, CpuContext& context) {
    if (Value(0) == 1.0) return;
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    CpuRender::ASC_Sat(region, Value(0), Value(1), Value(2), Value(3));
}

}  // namespace Algorithm
