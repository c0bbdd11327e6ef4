// 'grex' GradExposure: processor render.
#include "core/tools/grex_GradExposure.h"

#include <cmath>

#include "CpuRender/CpuWeights.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void GradExposure::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const PointTool::FrameGeometry g = PointTool::Geometry(pipeline, context);
    // Value 0 is in stops, so 1 gives a gain of 2, which scales the tints in values 7 to 9.
    const double gain = std::exp2(Value(0));
    const float gains[4] = {static_cast<float>(Value(7) * gain), static_cast<float>(Value(8) * gain),
                            static_cast<float>(Value(9) * gain), 0.0f};
    try {
        KernelRegion region = PointTool::OpenStepOrThrow(context);
        // Values 1–2 and 3–4 become pixel positions for the ramp's two points; value 5 is passed
        // unscaled, and value 6 turns from percent into a fraction.
        CpuRender::GradMul(region, static_cast<float>(g.X(Value(1))), static_cast<float>(g.RowY(Value(2))),
                           static_cast<float>(g.X(Value(3))), static_cast<float>(g.RowY(Value(4))), static_cast<float>(g.aspect),
                           static_cast<float>(Value(5)), static_cast<float>(Value(6) * 0.01), gains);
    } catch (...) {
        // No image or no kernel object: the picture stays as it was.
    }
}

}  // namespace Algorithm
