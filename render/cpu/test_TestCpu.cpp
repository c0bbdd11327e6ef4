// 'test' Test: processor render.
#include "core/tools/test_Test.h"

namespace Algorithm {

void Test::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
