// 'msk2' Mask2: graphics-card program.
#include "core/tools/msk2_Mask2.h"

namespace Algorithm {

void Mask2::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
