// 'crev' Reversal: processor render.
#include "core/tools/crev_Reversal.h"

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Reversal::RenderCpu(Pipeline&, CpuContext& context) {
    const float f = static_cast<float>(1.0 - Value(0) * 0.01);
    KernelRegion region;
    if (PointTool::OpenStep(context, region)) {
        // x^2 blended back toward x: at strength 100 the picture is squared.
        const float blend[4] = {f, f, f, 0.0f};
        CpuRender::MulAddBlendBuffer(region, region.source, nullptr, region.source, blend, nullptr);
    }
    PointTool::ExposureStep(context, Value(1));
}

}  // namespace Algorithm
