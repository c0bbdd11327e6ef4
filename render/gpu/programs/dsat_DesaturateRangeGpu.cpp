// 'dsat' DesaturateRange: graphics-card program.
#include "core/tools/dsat_DesaturateRange.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void DesaturateRange::BuildGpuProgram(Pipeline& p) {
    const double shadow = Value(3), midtone = Value(4), highlight = Value(5);
    // With value 10 at 1 and a threshold being adjusted, a grey preview of its range replaces the
    // effect.
    if (shownParameter >= 0 && Value(10) == 1.0) {
        // The range being adjusted, as grey; selected by the thresholds' own indices.
        const int shown = shownParameter;
        ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
            s.EmitDot3(0, 0, 0.2126, 0.7152, 0.0722);
            // Index 4 is the midtone threshold and 5 the highlight; any other shown index, 3
            // included, previews the shadows.
            if (shown == 4) s.EmitRampBand(midtone);
            else if (shown == 5) s.EmitRampAbove(highlight);
            else s.EmitRampBelow(shadow);
        });
        // Returns without resetting shownParameter, so the preview stays on.
        return;
    }
    const double wr = Value(7), wg = Value(8), wb = Value(9);
    // Values 0 to 2 are percentages: 100 makes s = 1, which leaves the identity matrix.
    const ColorMatrix4 shadows = ToolProgram::SaturationMatrix(Value(0) / 100.0, wr, wg, wb);
    const ColorMatrix4 midtones = ToolProgram::SaturationMatrix(Value(1) / 100.0, wr, wg, wb);
    const ColorMatrix4 highlights = ToolProgram::SaturationMatrix(Value(2) / 100.0, wr, wg, wb);
    const double gain = std::exp2(Value(6));
    // Capturing by reference holds, because the writer runs only within this call.
    ToolProgram::WriteInOpenProgram(p, [&](LowLevelShader& s) {
        s.EmitDesaturateRange(shadow, midtone, highlight, shadows.Values(), midtones.Values(), highlights.Values());
        s.EmitMulScalar(0, 0, gain);
        ToolProgram::ClampLow(s);
    });
    shownParameter = -1;
}

}  // namespace Algorithm
