// 'lggn' LiftGammaGain: processor render.
#include "core/tools/lggn_LiftGammaGain.h"

namespace Algorithm {

void LiftGammaGain::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
