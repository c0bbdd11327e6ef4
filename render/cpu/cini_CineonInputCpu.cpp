// 'cini' CineonInput: processor render.
#include <cmath>

#include "CpuRender/CpuIO.h"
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
    if (context.BeginOp(region, true)) ::CineonInput(region, log);
    if (const double stops = Value(kExposureCompensation); stops != 0.0) context.MulScalar(std::exp2(stops));
}

}  // namespace Algorithm
