// 'tele' Telecine: graphics-card program.
#include "core/tools/tele_Telecine.h"

namespace Algorithm {

void Telecine::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
