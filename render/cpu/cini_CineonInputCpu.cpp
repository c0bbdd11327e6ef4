// 'cini' CineonInput: processor render.
#include "core/tools/cini_CineonInput.h"

namespace Algorithm {

void CineonInput::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
