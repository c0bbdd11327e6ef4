// 'huer' Hue: processor render.
#include "core/tools/huer_Hue.h"

namespace Algorithm {

void Hue::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
