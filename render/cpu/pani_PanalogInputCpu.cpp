// 'pani' PanalogInput: processor render.
#include "core/tools/pani_PanalogInput.h"

namespace Algorithm {

void PanalogInput::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
