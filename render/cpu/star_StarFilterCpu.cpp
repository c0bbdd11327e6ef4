// 'star' StarFilter: processor render.
#include "core/tools/star_StarFilter.h"

namespace Algorithm {

void StarFilter::RenderCpu(Pipeline&, CpuContext&) {}

void StarFilter::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
