// 'dens' Density: graphics-card program.
#include "core/tools/dens_Density.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Density::BuildGpuProgram(Pipeline& p) {
    // The exposure acts before the density offset, so it is written with the pending operation.
    if (Value(1) != 0.0) p.AddGain(std::exp2(Value(1)));
    const double d = Value(0);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        // x + d 77 / 1023: the density step as a share of the 10-bit code range.
        if (d != 0.0) {
            const double k = d * 77.0 / 1023.0;
            s.EmitAddVec(0, 0, k, k, k, 0.0);
        }
    });
}

}  // namespace Algorithm
