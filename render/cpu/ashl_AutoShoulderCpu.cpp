// 'ashl' AutoShoulder: processor render.
#include "core/tools/ashl_AutoShoulder.h"

#include "CpuRender/CpuTone.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void AutoShoulder::RenderCpu(Pipeline&, CpuContext& context) {
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    // The kernel measures the maximum of the region itself.
    ::AutoShoulder(region, static_cast<float>(Value(0) * 0.01), nullptr);
}

void AutoShoulder::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
