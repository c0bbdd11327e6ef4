// 'mask' Mask: graphics-card program.
#include "core/tools/mask_Mask.h"

namespace Algorithm {

void Mask::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
