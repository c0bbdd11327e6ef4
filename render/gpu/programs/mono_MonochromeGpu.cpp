// 'mono' Monochrome: graphics-card program.
#include "core/tools/mono_Monochrome.h"

namespace Algorithm {

void Monochrome::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
