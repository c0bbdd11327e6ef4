// 'lggn' LiftGammaGain: graphics-card program.
#include "core/tools/lggn_LiftGammaGain.h"

namespace Algorithm {

void LiftGammaGain::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
