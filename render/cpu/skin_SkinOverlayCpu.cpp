// 'skin' SkinOverlay: processor render.
#include "core/tools/skin_SkinOverlay.h"

#include "CpuRender/CpuKeys.h"
#include "core/pipeline/Pipeline.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

void SkinOverlay::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    double width = 0.0, height = 0.0;
    context.GetWorkingSize(width, height);
    const KernelRegion region = PointTool::OpenStepOrThrow(context, false);
    // The grid lies on the whole picture: a band or tile of it is placed by its origin.
    CpuRender::SkinOverlay(region, ToolValues::Rounded(width), ToolValues::Rounded(height), pipeline.PixelAspect(),
                           context.tileOrigin.x, context.tileOrigin.y);
}

}  // namespace Algorithm
