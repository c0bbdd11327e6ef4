// 'test' Test: graphics-card program.
#include "core/tools/test_Test.h"

namespace Algorithm {

void Test::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
