// 'grad' Gradient: processor render.
#include "core/tools/grad_Gradient.h"

#include "CpuRender/CpuWeights.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Gradient::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    // The geometry converts the tool's point values into pixel positions and an aspect for the
    // image this context works on.
    const PointTool::FrameGeometry g = PointTool::Geometry(pipeline, context);
    KernelRegion region = PointTool::OpenStepOrThrow(context);
    const float colour[4] = {static_cast<float>(Value(7)), static_cast<float>(Value(8)), static_cast<float>(Value(9)), 0.0f};
    // Values 0–1 and 2–3 are the two points; value 4 goes through unscaled, and value 5, a
    // percentage, becomes a fraction.
    CpuRender::Gradient(region, static_cast<float>(g.X(Value(0))), static_cast<float>(g.RowY(Value(1))),
                        static_cast<float>(g.X(Value(2))), static_cast<float>(g.RowY(Value(3))), static_cast<float>(g.aspect),
                        static_cast<float>(Value(4)), static_cast<float>(Value(5) * 0.01), colour);
    // Runs after the gradient, so this exposure scales the gradient's colour as well as the
    // picture.
    PointTool::ExposureStep(context, Value(6));
}

}  // namespace Algorithm
