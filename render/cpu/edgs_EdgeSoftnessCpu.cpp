// 'edgs' EdgeSoftness: processor render.
#include "core/tools/edgs_EdgeSoftness.h"

namespace Algorithm {

void EdgeSoftness::RenderCpu(Pipeline&, CpuContext&) {}

void EdgeSoftness::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
