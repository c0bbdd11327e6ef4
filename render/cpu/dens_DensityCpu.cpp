// 'dens' Density: processor render.
#include <cmath>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/tools/dens_Density.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

// Value 0 a density offset in code values of 1023 (times 77), value 1 a gain in stops. Alpha passes
// unchanged, as in the graphics-card program: a density change says nothing about coverage.
void Density::RenderCpu(Pipeline&, CpuContext& context) {
    const double offset = Value(0), stops = Value(1);
    if (offset == 0.0 && stops == 0.0) return;
    const float g = static_cast<float>(std::exp2(stops));
    const float d = static_cast<float>(offset * 77.0 / 1023.0);
    const float factor[4] = {g, g, g, 1.0f};
    const float add[4] = {d, d, d, 0.0f};
    context.Kernels();
    KernelRegion region;
    if (context.BeginOp(region, true)) CpuRender::MulAddVec(region, factor, add);
}

}  // namespace Algorithm
