// 'shol' Shoulder: graphics-card program.
#include "core/tools/shol_Shoulder.h"

namespace Algorithm {

void Shoulder::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
