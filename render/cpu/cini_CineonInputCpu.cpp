// 'cini' CineonInput: processor render.
#include <cmath>

#include "CpuRender/CpuIO.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "core/tools/cini_CineonInput.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

void CineonInput::RenderCpu(Pipeline&, CpuContext& context) {
    const CineonLog log{{static_cast<float>(Value(kRedGamma)), static_cast<float>(Value(kGreenGamma)),
                         static_cast<float>(Value(kBlueGamma))},
                        static_cast<float>(Value(kLad)),
                        static_cast<float>(Value(kMiddleGray))};
    context.Kernels();
    KernelRegion region;
    // The decoding is of colour: the kernel would decode alpha as a code value too (an opaque pixel
    // to infinity), so the result takes the source's alpha back.
    if (context.BeginOp(region, false)) {
        ::CineonInput(region, log);
        CpuRender::CopyAlpha(region);
    }
    if (const double stops = Value(kExposureCompensation); stops != 0.0) context.MulScalar(std::exp2(stops));
}

}  // namespace Algorithm
