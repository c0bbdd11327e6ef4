// 'vidi' VideoInput: processor render.
#include <cmath>

#include "core/tools/vidi_VideoInput.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

void VideoInput::RenderCpu(Pipeline&, CpuContext& context) {
    context.ToLinear(Value(kGamma), Value(kStretchBelow), Value(kBlackStretch), Value(kBoostAt), Value(kWhiteBoost),
                     Value(kHighlightRollOn), Value(kSrgb) == 1.0, Value(kSetup) == 1.0);
    double gains[3];
    ChannelGains(gains);
    if (gains[0] != 1.0 || gains[1] != 1.0 || gains[2] != 1.0) context.MulVec(gains[0], gains[1], gains[2], 1.0);
    if (const double stops = Value(kExposureCompensation); stops != 0.0) context.MulScalar(std::exp2(stops));
}

}  // namespace Algorithm
