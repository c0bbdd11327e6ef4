// 'blby' BleachBypass: graphics-card program.
#include "core/tools/blby_BleachBypass.h"

namespace Algorithm {

void BleachBypass::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
