// 'mono' Monochrome: processor render.
#include "core/tools/mono_Monochrome.h"

#include <algorithm>

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

void Monochrome::RenderCpu(Pipeline&, CpuContext& context) {
    // The picture keeps its alpha: the dot product's plain path leaves alpha alone (its SIMD path
    // would zero it), and as the frame's first step the alpha is carried over from the source, not
    // left as the pooled buffer held it.
    CpuKernels plain = context.Kernels();
    plain.cpuLevel = std::min(plain.cpuLevel, 2);
    KernelRegion region;
    if (!context.BeginOp(region, true)) return;
    const float weights[4] = {static_cast<float>(Value(0)), static_cast<float>(Value(1)), static_cast<float>(Value(2)), 0.0f};
    CpuRender::DotProduct(plain, region, weights);
    if (region.destination != region.source) CpuRender::CopyAlpha(region);
}

}  // namespace Algorithm
