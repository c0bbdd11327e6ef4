// 'flex' Lightflex: graphics-card program.
#include "core/tools/flex_Lightflex.h"

namespace Algorithm {

void Lightflex::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
