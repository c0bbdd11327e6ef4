// 'cini' CineonInput: graphics-card program.
#include "core/tools/cini_CineonInput.h"

namespace Algorithm {

void CineonInput::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
