// 'oggn' OffsetGammaGain: processor render.
#include "core/tools/oggn_OffsetGammaGain.h"

namespace Algorithm {

void OffsetGammaGain::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
