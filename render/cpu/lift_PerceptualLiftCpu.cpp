// 'lift' PerceptualLift: processor render.
#include "core/tools/lift_PerceptualLift.h"

#include <algorithm>

#include "CpuRender/CpuColor.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void PerceptualLift::RenderCpu(Pipeline&, CpuContext& context) {
    KernelRegion region;
    if (PointTool::OpenStep(context, region)) {
        // Values 2..4 are stored about 1, so 1 gives no offset: 1.2 becomes 0.2 and 0.9 becomes
        // -0.1; alpha gets none.
        const float offset[4] = {static_cast<float>(Value(2) - 1.0), static_cast<float>(Value(3) - 1.0),
                                 static_cast<float>(Value(4) - 1.0), 0.0f};
        // Value 0 is floored at 0.1, so 0 or below crushes by 0.1.
        Crush(region, offset, static_cast<float>(std::max(0.1, Value(0))));
    }
    PointTool::ExposureStep(context, Value(1));
}

}  // namespace Algorithm
