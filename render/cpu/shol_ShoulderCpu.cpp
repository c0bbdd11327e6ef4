// 'shol' Shoulder: processor render.
#include "core/tools/shol_Shoulder.h"

namespace Algorithm {

void Shoulder::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
