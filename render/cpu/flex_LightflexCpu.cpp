// 'flex' Lightflex: processor render.
#include "core/tools/flex_Lightflex.h"

#include <cmath>

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Lightflex::RenderCpu(Pipeline&, CpuContext& context) {
    KernelRegion region;
    // OpenStep reports failure instead of throwing, so a missing step simply leaves the picture as
    // it was.
    if (!PointTool::OpenStep(context, region)) return;
    // Value 0 is in stops: 1 doubles the light colour of values 2 to 4, and 0 keeps it as set.
    const double boost = std::exp2(Value(0));
    const float light[4] = {static_cast<float>(Value(2) * boost), static_cast<float>(Value(3) * boost),
                            static_cast<float>(Value(4) * boost), 0.0f};
    // A zero exposure means a gain of 1, so the plain add skips the multiply; alpha gets 0 added
    // and a gain of 1.
    if (Value(1) != 0.0) {
        // The exposure applies after the light is added.
        const float g = static_cast<float>(std::exp2(Value(1)));
        const float gain[4] = {g, g, g, 1.0f};
        CpuRender::AddMulVec(region, light, gain);
    } else {
        CpuRender::AddVec(region, light);
    }
}

}  // namespace Algorithm
