// 'lggn' LiftGammaGain: processor render.
#include "core/tools/lggn_LiftGammaGain.h"

#include "render/cpu/ColorCorrectorCommon.h"

namespace Algorithm {

void LiftGammaGain::RenderCpu(Pipeline&, CpuContext& context) { ColorCorrector::LiftGammaGain(*this, context, false); }

}  // namespace Algorithm
