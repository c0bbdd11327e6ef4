// 'vign' Vignette: processor render.
#include "core/tools/vign_Vignette.h"

#include "CpuRender/CpuWeights.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Vignette::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const PointTool::FrameGeometry g = PointTool::Geometry(pipeline, context);
    KernelRegion region = PointTool::OpenStepOrThrow(context);
    // Radius 1 reaches from the centre of the frame to its corners.
    const float colour[4] = {static_cast<float>(Value(7)), static_cast<float>(Value(8)), static_cast<float>(Value(9)), 0.0f};
    CpuRender::Vignette(region, static_cast<float>(g.X(Value(0))), static_cast<float>(g.RowY(Value(1))),
                        static_cast<float>(Value(2) * 0.5 * g.Diagonal()), static_cast<float>(g.aspect),
                        static_cast<float>(Value(3)), static_cast<float>(Value(4)), static_cast<float>(Value(5) * 0.01), colour);
    PointTool::ExposureStep(context, Value(6));
}

}  // namespace Algorithm
