// 'cini' CineonInput: graphics-card program.
#include "core/tools/cini_CineonInput.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void CineonInput::BuildGpuProgram(Pipeline& p) {
    const double r = Value(0), g = Value(1), b = Value(2), lad = Value(3), grey = Value(4);
    // Written after the pending linear operation in the open program, with room reserved for both
    // before any pass split.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitCineonInput(r, g, b, lad, grey); });
    // At zero stops the gain would be 1, so none is added.
    if (Value(5) != 0.0) p.AddGain(std::exp2(Value(5)));
}

}  // namespace Algorithm
