// 'satu' Saturation: graphics-card program.
#include "core/tools/satu_Saturation.h"

namespace Algorithm {

void Saturation::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
