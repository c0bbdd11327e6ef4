// 'nbby' NegBleachBypass: graphics-card program.
#include "core/tools/nbby_NegBleachBypass.h"

namespace Algorithm {

void NegBleachBypass::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
