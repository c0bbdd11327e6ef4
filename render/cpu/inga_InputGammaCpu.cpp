// 'inga' InputGamma: processor render.
#include "core/tools/inga_InputGamma.h"

namespace Algorithm {

void InputGamma::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
