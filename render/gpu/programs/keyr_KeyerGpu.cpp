// 'keyr' Keyer: graphics-card program.
#include "core/tools/keyr_Keyer.h"

namespace Algorithm {

void Keyer::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
