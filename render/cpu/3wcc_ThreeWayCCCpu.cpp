// '3wcc' ThreeWayCC: processor render.
#include "core/tools/3wcc_ThreeWayCC.h"

#include "CpuRender/CpuColor.h"
#include "render/cpu/ColorCorrectorCommon.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void ThreeWayCC::RenderCpu(Pipeline&, CpuContext& context) {
    // While the panel adjusts a tone range with the matte view on, the matte of that range is shown.
    if (shownParameter >= 0 && ValueCount() > 13 && Value(13) == 1.0) {
        ColorCorrector::ThresholdMatte(context, shownParameter, Value(0), Value(1), Value(2));
        return;
    }
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    auto gains = [this](int first, float out[4]) {
        for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(Value(first + c));
        out[3] = 1.0f;
    };
    float shadow[4], midtone[4], highlight[4];
    gains(4, shadow);
    gains(7, midtone);
    gains(10, highlight);
    const ToneRanges ranges{static_cast<float>(Value(0)), static_cast<float>(Value(1)), static_cast<float>(Value(2))};
    ThreeCC(region, ranges, shadow, midtone, highlight, static_cast<float>(Value(3) * 0.01));
    shownParameter = -1;
}

}  // namespace Algorithm
