// 'edgs' EdgeSoftness: graphics-card program.
#include "core/tools/edgs_EdgeSoftness.h"

namespace Algorithm {

void EdgeSoftness::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
