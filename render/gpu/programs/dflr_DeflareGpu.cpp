// 'dflr' Deflare: graphics-card program.
#include "core/tools/dflr_Deflare.h"

namespace Algorithm {

void Deflare::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
