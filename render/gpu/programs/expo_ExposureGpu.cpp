// 'expo' Exposure: graphics-card program.
#include "core/tools/expo_Exposure.h"

namespace Algorithm {

void Exposure::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
