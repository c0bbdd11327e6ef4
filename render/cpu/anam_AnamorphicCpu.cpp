// 'anam' Anamorphic: processor render.
#include "core/tools/anam_Anamorphic.h"

namespace Algorithm {

void Anamorphic::RenderCpu(Pipeline&, CpuContext&) {}

void Anamorphic::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
