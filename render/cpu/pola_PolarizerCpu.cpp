// 'pola' Polarizer: processor render.
#include "core/tools/pola_Polarizer.h"

#include "CpuRender/CpuColor.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Polarizer::RenderCpu(Pipeline&, CpuContext& context) {
    KernelRegion region;
    // Values 0 and 1 are percents, passed as fractions: 50 becomes 0.5.
    if (PointTool::OpenStep(context, region))
        ::Polarizer(region, static_cast<float>(Value(0) * 0.01), static_cast<float>(Value(1) * 0.01));
    // The exposure (value 2) applies even when no step opened.
    PointTool::ExposureStep(context, Value(2));
}

}  // namespace Algorithm
