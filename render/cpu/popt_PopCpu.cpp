// 'popt' Pop: processor render.
#include "core/tools/popt_Pop.h"

#include <cmath>

#include "CpuRender/CpuColor.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

// Local contrast against a blurred copy: a positive amount (value 0, percent) pushes each pixel's
// lightness away from the blurred lightness, a negative one smooths the colour toward the blur. The
// blur grows with the amount's size and with value 1 (percent).
void Pop::RenderCpu(Pipeline&, CpuContext& context) {
    if (Value(0) == 0.0) return;
    const double m = Value(0) * 0.01;
    const FloatBufferRGBA* sharp = context.KeepCurrentImage();
    if (m > 0.0) RGBToLightness(PointTool::OpenStepOrThrow(context));
    const double size = 0.015 * (1.0 + std::fabs(m)) * Value(1) / 100.0;
    context.RecursiveGaussian(2.0 * size, false, false);
    ::Pop(PointTool::OpenStepOrThrow(context), *sharp, m);
}

}  // namespace Algorithm
