// 'star' StarFilter: graphics-card program.
#include "core/tools/star_StarFilter.h"

namespace Algorithm {

void StarFilter::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
