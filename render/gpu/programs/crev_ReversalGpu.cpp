// 'crev' Reversal: graphics-card program.
#include "core/tools/crev_Reversal.h"

namespace Algorithm {

void Reversal::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
