// 'lgg2' LGG2: graphics-card program.
#include "core/tools/lgg2_LGG2.h"

namespace Algorithm {

void LGG2::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
