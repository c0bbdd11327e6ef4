// 'anam' Anamorphic: graphics-card program.
#include "core/tools/anam_Anamorphic.h"

namespace Algorithm {

void Anamorphic::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
