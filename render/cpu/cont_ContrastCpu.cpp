// 'cont' Contrast: processor render.
#include "core/tools/cont_Contrast.h"

#include <algorithm>

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Contrast::RenderCpu(Pipeline&, CpuContext& context) {
    const double amount = Value(0), pivot = std::max(0.001, Value(1)), stops = Value(2);
    if (amount == 0.0) {
        PointTool::ExposureStep(context, stops);
        return;
    }
    // -1 halves the exponent, +1 doubles it.
    const float c = static_cast<float>(amount < 0.0 ? 1.0 / (1.0 - amount) : 1.0 + amount);
    KernelRegion region;
    if (!PointTool::OpenStep(context, region)) return;
    const float exponents[4] = {c, c, c, 1.0f};
    // The kernel applies the exposure itself: one pass over the image.
    CpuRender::Contrast(region, exponents, static_cast<float>(pivot), static_cast<float>(stops));
}

}  // namespace Algorithm
