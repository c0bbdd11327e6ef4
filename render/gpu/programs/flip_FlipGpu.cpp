// 'flip' Flip: graphics-card program.
#include "core/tools/flip_Flip.h"

namespace Algorithm {

void Flip::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
