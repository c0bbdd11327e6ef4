// 'test' Test: processor render.
#include "core/tools/test_Test.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

// Value 0 ("Amount:") in percent is the blur size, in both directions.
void Test::RenderCpu(Pipeline&, CpuContext& context) { context.RecursiveGaussian(Value(0) * 0.01, false, false); }

}  // namespace Algorithm
