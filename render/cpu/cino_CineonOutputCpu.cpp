// 'cino' CineonOutput: processor render.
#include "core/tools/cino_CineonOutput.h"

namespace Algorithm {

void CineonOutput::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
