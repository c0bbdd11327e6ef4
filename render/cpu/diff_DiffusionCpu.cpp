// 'diff' Diffusion: processor render.
#include "core/tools/diff_Diffusion.h"

namespace Algorithm {

void Diffusion::RenderCpu(Pipeline&, CpuContext&) {}

void Diffusion::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
