// 'pani' PanalogInput: graphics-card program.
#include "core/tools/pani_PanalogInput.h"

namespace Algorithm {

void PanalogInput::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
