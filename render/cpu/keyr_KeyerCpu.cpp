// 'keyr' Keyer: processor render.
#include "core/tools/keyr_Keyer.h"

namespace Algorithm {

void Keyer::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
