// 'huer' Hue: graphics-card program.
#include "core/tools/huer_Hue.h"

#include <string>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/ProgramText.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Hue::BuildGpuProgram(Pipeline& p) {
    const double h = Value(0) / 360.0;
    if (h == 0.0) return;
    // The rotation starts a pass of its own; the hue wraps into 0..1 between the conversions.
    p.FlushPass(true);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitRGBToHSL();
        std::string line;
        ProgramText::Append(line, "ADD t0.x, t0.x, %1.5f;\n", h);
        s.Append(line, 2);
        s.Append("FRC t0.x, t0.x;\n", 2);
        s.EmitHSLToRGB();
    });
}

}  // namespace Algorithm
