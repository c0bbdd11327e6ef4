// 'inga' InputGamma: graphics-card program.
#include "core/tools/inga_InputGamma.h"

namespace Algorithm {

void InputGamma::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
