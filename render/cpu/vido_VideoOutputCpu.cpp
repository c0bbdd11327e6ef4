// 'vido' VideoOutput: processor render.
#include "core/tools/vido_VideoOutput.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

// Renders with the effective values; divides by the gains the input tool multiplies by, so equal
// gray references on both sides cancel. No exposure compensation on the way out.
void VideoOutput::RenderCpu(Pipeline&, CpuContext& context) {
    double gains[3];
    ChannelGains(gains);
    if (gains[0] != 1.0 || gains[1] != 1.0 || gains[2] != 1.0)
        context.MulVec(1.0 / gains[0], 1.0 / gains[1], 1.0 / gains[2], 1.0);
    context.FromLinear(Effective(kGamma), Effective(kStretchBelow), Effective(kBlackStretch), Effective(kHighlightRollOff),
                       Effective(kSrgb) == 1.0, Effective(kSetup) == 1.0);
}

}  // namespace Algorithm
