// 'flip' Flip: processor render.
#include "core/tools/flip_Flip.h"

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

// A turn by 180 degrees of the working picture; the kernel reads another image than it writes.
void Flip::RenderCpu(Pipeline&, CpuContext& context) {
    double width = 0.0, height = 0.0;
    context.GetWorkingSize(width, height);
    const KernelRegion region = PointTool::OpenStepOrThrow(context, false);
    CpuRender::Flip(region, ToolValues::Rounded(width), ToolValues::Rounded(height));
}

}  // namespace Algorithm
