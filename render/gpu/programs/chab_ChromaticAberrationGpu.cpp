// 'chab' ChromaticAberration: graphics-card program.
#include "core/tools/chab_ChromaticAberration.h"

namespace Algorithm {

void ChromaticAberration::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
