// 'ccon' ColorContrast: processor render.
#include "core/tools/ccon_ColorContrast.h"

#include <algorithm>

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void ColorContrast::RenderCpu(Pipeline&, CpuContext& context) {
    // The pivot is kept at or above 0.001 so zero or negative values never reach the kernel.
    const double pivot = std::max(0.001, Value(0)), stops = Value(1);
    // Exponents of exactly 1 change nothing but exposure, so only the exposure step runs.
    if (Value(2) == 1.0 && Value(3) == 1.0 && Value(4) == 1.0) {
        PointTool::ExposureStep(context, stops);
        return;
    }
    KernelRegion region;
    // When no step can be opened, neither contrast nor exposure is applied.
    if (!PointTool::OpenStep(context, region)) return;
    // Each exponent is kept at or above 0.01, and alpha's exponent of 1 leaves it unchanged.
    const float exponents[4] = {static_cast<float>(std::max(0.01, Value(2))), static_cast<float>(std::max(0.01, Value(3))),
                                static_cast<float>(std::max(0.01, Value(4))), 1.0f};
    CpuRender::Contrast(region, exponents, static_cast<float>(pivot), static_cast<float>(stops));
}

}  // namespace Algorithm
