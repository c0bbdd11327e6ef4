// 'spex' SpotExposure: processor render.
#include "core/tools/spex_SpotExposure.h"

#include <cmath>

#include "CpuRender/CpuWeights.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void SpotExposure::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const PointTool::FrameGeometry g = PointTool::Geometry(pipeline, context);
    const double gain = std::exp2(Value(0));
    const float gains[4] = {static_cast<float>(Value(7) * gain), static_cast<float>(Value(8) * gain),
                            static_cast<float>(Value(9) * gain), 0.0f};
    try {
        KernelRegion region = PointTool::OpenStepOrThrow(context);
        // Radius 1 is half the frame's diagonal: a centred spot then passes through the corners.
        CpuRender::SpotMul(region, static_cast<float>(g.X(Value(1))), static_cast<float>(g.RowY(Value(2))),
                           static_cast<float>(Value(3) * 0.5 * g.Diagonal()), static_cast<float>(g.aspect),
                           static_cast<float>(Value(4)), static_cast<float>(Value(5)), static_cast<float>(Value(6) * 0.01), gains);
    } catch (...) {
        // No image or no kernel object: the picture stays as it was.
    }
}

}  // namespace Algorithm
