// 'test' Test: graphics-card program.
#include "core/tools/test_Test.h"

#include "core/pipeline/Pipeline.h"

namespace Algorithm {

// A plain blur of "Amount:" percent of the width; the other values are not read.
void Test::BuildGpuProgram(Pipeline& p) {
    p.FlushPass(true);
    p.GpuBlur(Value(0) / 100.0, false, false);
}

}  // namespace Algorithm
