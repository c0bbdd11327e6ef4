// 'cino' CineonOutput: processor render.
#include "CpuRender/CpuIO.h"
#include "core/tools/cino_CineonOutput.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

// Renders with the effective values.
void CineonOutput::RenderCpu(Pipeline&, CpuContext& context) {
    // Uses the effective values rather than the raw parameter values, converted to float for the
    // kernel.
    const CineonLog log{{static_cast<float>(Effective(kRedGamma)), static_cast<float>(Effective(kGreenGamma)),
                         static_cast<float>(Effective(kBlueGamma))},
                        static_cast<float>(Effective(kLad)),
                        static_cast<float>(Effective(kMiddleGray))};
    context.Kernels();
    KernelRegion region;
    // The kernel runs only when BeginOp opens a region; otherwise the picture is left unchanged.
    if (context.BeginOp(region, true)) ::CineonOutput(region, log);
}

}  // namespace Algorithm
