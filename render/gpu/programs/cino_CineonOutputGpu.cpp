// 'cino' CineonOutput: graphics-card program.
#include "core/tools/cino_CineonOutput.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void CineonOutput::BuildGpuProgram(Pipeline& p) {
    // The five settings come from Effective(4..8) rather than Value, and are copied so the writer
    // can run twice.
    const double r = Effective(4), g = Effective(5), b = Effective(6), lad = Effective(7), grey = Effective(8);
    // No exposure gain follows the conversion here.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitCineonOutput(r, g, b, lad, grey); });
}

}  // namespace Algorithm
