// 'cont' Contrast: graphics-card program.
#include "core/tools/cont_Contrast.h"

namespace Algorithm {

void Contrast::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
