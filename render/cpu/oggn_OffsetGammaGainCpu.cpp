// 'oggn' OffsetGammaGain: processor render.
#include "core/tools/oggn_OffsetGammaGain.h"

#include "render/cpu/ColorCorrectorCommon.h"

namespace Algorithm {

void OffsetGammaGain::RenderCpu(Pipeline&, CpuContext& context) { ColorCorrector::LiftGammaGain(*this, context, true); }

}  // namespace Algorithm
