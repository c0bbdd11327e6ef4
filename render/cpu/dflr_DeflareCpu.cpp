// 'dflr' Deflare: processor render.
#include "core/tools/dflr_Deflare.h"

namespace Algorithm {

void Deflare::RenderCpu(Pipeline&, CpuContext&) {}

void Deflare::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
