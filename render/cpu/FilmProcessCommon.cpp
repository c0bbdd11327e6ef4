#include "render/cpu/FilmProcessCommon.h"

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"

namespace FilmProcess {

void BleachBypass(CpuContext& context, double silverRetention, double stops, bool negative) {
    const float f = static_cast<float>(1.0 - silverRetention * 0.01);
    CpuKernels& kernels = context.Kernels();
    KernelRegion region;
    if (context.BeginOp(region, false)) {
        // The luma image is made in the destination and combined there with the source, so the tool
        // needs one buffer and no temporary. Its alpha must be a known 0: the plain dot product
        // leaves the pooled buffer's alpha as it was, and the blend below then gives back exactly
        // the source's alpha (factor 1) instead of a product or sum with leftovers.
        if (kernels.cpuLevel < 3) CpuRender::SetAlpha(region, 0.0f);
        static constexpr float kLuma[4] = {0.2126f, 0.7152f, 0.0722f, 0.0f};
        CpuRender::DotProduct(kernels, region, kLuma);
        const float blend[4] = {f, f, f, 1.0f};
        if (negative)
            CpuRender::MulAddBlendBuffer(region, nullptr, region.destination, region.source, blend, nullptr);
        else
            CpuRender::MulAddBlendBuffer(region, region.destination, nullptr, region.source, blend, nullptr);
    }
    PointTool::ExposureStep(context, stops);
}

}  // namespace FilmProcess
