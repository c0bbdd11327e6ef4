// 'shol' Shoulder: processor render.
#include "core/tools/shol_Shoulder.h"

#include "CpuRender/CpuTone.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Shoulder::RenderCpu(Pipeline&, CpuContext& context) {
    // The step must open or the call throws, leaving the render; value 2 is a percent, so 25
    // passes 0.25.
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    ::Shoulder(region, static_cast<float>(Value(0)), static_cast<float>(Value(1)), static_cast<float>(Value(2) * 0.01));
}

}  // namespace Algorithm
