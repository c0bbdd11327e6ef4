// '3stp' ThreeStripProcess: processor render.
#include "core/tools/3stp_ThreeStripProcess.h"

#include "CpuRender/CpuColor.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void ThreeStripProcess::RenderCpu(Pipeline&, CpuContext& context) {
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    // The panel's strength of 10 is the kernel's 1.0.
    ThreeStrip(region, Value(0) * 0.1);
    PointTool::ExposureStep(context, Value(1));
}

}  // namespace Algorithm
