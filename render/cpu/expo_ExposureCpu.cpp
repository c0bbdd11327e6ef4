// 'expo' Exposure: processor render.
#include "core/tools/expo_Exposure.h"

namespace Algorithm {

void Exposure::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
