// 'intr' Intermediate: graphics-card program.
#include "core/tools/intr_Intermediate.h"

namespace Algorithm {

void Intermediate::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
