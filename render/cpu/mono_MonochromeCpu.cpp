// 'mono' Monochrome: processor render.
#include "core/tools/mono_Monochrome.h"

namespace Algorithm {

void Monochrome::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
