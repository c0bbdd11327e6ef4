// '2stp' TwoStripProcess: graphics-card program.
#include "core/tools/2stp_TwoStripProcess.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void TwoStripProcess::BuildGpuProgram(Pipeline& p) {
    // Red stays; green and blue both become k green + (1 - k) blue.
    const double k = Value(0) / 100.0;
    ColorMatrix4 m;
    m.SetIdentity();
    m.SetRow(0, 1.0, 0.0, 0.0, 0.0);
    m.SetRow(1, 0.0, k, k, 0.0);
    m.SetRow(2, 0.0, 1.0 - k, 1.0 - k, 0.0);
    p.AddMatrix(m);
    p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
