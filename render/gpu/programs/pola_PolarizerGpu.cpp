// 'pola' Polarizer: graphics-card program.
#include "core/tools/pola_Polarizer.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Polarizer::BuildGpuProgram(Pipeline& p) {
    // Both are percentages: a tint of 50 gives 0.5, and a strength of 100 gives 1.
    const double tint = Value(0) / 100.0, strength = Value(1) / 100.0;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitPolarizer(tint, strength); });
    // Value(2) is a boost in stops added to the pipeline gain after the polarizer step: 1 doubles
    // it.
    p.AddGain(std::exp2(Value(2)));
}

}  // namespace Algorithm
