// 'spfi' SpotFill: graphics-card program.
#include "core/tools/spfi_SpotFill.h"

namespace Algorithm {

void SpotFill::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
