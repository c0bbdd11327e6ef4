// 'oggn' OffsetGammaGain: graphics-card program.
#include "core/tools/oggn_OffsetGammaGain.h"

namespace Algorithm {

void OffsetGammaGain::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
