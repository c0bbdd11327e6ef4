// 'huer' Hue: graphics-card program.
#include "core/tools/huer_Hue.h"

namespace Algorithm {

void Hue::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
