// 'satu' Saturation: graphics-card program.
#include "core/tools/satu_Saturation.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Saturation::BuildGpuProgram(Pipeline& p) {
    const double e = Value(1);
    if (Value(0) == 100.0) {
        if (e != 0.0) p.AddGain(std::exp2(e));
        return;
    }
    p.AddMatrix(ToolProgram::SaturationMatrix(Value(0) / 100.0, Value(2), Value(3), Value(4)));
    p.AddGain(std::exp2(e));
    // The matrix may push colours below zero; they stop just above it.
    ToolProgram::WriteInOpenProgram(p, [](LowLevelShader& s) { ToolProgram::ClampLow(s); });
}

}  // namespace Algorithm
