// '3wcc' ThreeWayCC: graphics-card program.
#include "core/tools/3wcc_ThreeWayCC.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void ThreeWayCC::BuildGpuProgram(Pipeline& p) {
    const double shadow = Value(0), midtone = Value(1), highlight = Value(2);
    // With a parameter shown and value 13 equal to 1, the output is only a grey mask of the shown
    // range. It is built from Rec. 709 luminance as a band for 1, the range above for 2, and the
    // range below for any other value.
    if (shownParameter >= 0 && Value(13) == 1.0) {
        // The range being adjusted, as grey.
        const int shown = shownParameter;
        ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
            s.EmitDot3(0, 0, 0.2126, 0.7152, 0.0722);
            if (shown == 1) s.EmitRampBand(midtone);
            else if (shown == 2) s.EmitRampAbove(highlight);
            else s.EmitRampBelow(shadow);
        });
        return;
    }
    double v[9];
    for (int i = 0; i < 9; ++i) v[i] = Value(4 + i);
    const double amount = Value(3) / 100.0;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitThreeWayCC(shadow, midtone, highlight, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], amount);
    });
    // The mask branch returns before this line, so shownParameter is cleared only by a normal
    // grade.
    shownParameter = -1;
}

}  // namespace Algorithm
