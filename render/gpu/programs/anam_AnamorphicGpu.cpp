// 'anam' Anamorphic: graphics-card program.
#include "core/tools/anam_Anamorphic.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The highlights above the threshold band, keyed and boosted (with their reflection through the
// centre when asked), drawn out sideways, tinted and added to the picture.
void Anamorphic::BuildGpuProgram(Pipeline& p) {
    int32_t w = 0, h = 0;
    p.GetRenderSize(&w, &h, false);
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(1);
    p.FlushPass(true);
    // While the threshold is being set the panel shows what it picks.
    if (shownParameter >= 0 && Value(9) == 1.0) {
        ToolProgram::WriteRangePreview(p, 1, Value(1));
        return;
    }
    const double lo = std::max(0.0, Value(1) - Value(2) / 2.0), hi = Value(1) + Value(2) / 2.0;
    LowLevelShader& s = *p.ProgramBuilder();
    if (Value(4) != 1.0) {
        s.EmitHighlightKey(lo, hi, std::exp2(Value(3)));
    } else {
        s.EmitHighlightKey(lo, hi, 1.0);
        p.FlushPass(true);
        s.EmitMirroredGhost(w, h, std::exp2(Value(3)), std::exp2(Value(5)));
    }
    p.GpuBlur(Value(0) / 100.0, true, false);
    s.EmitTex(1, 1, 0, nullptr);
    s.EmitMadVec(0, 0, Value(6), Value(7), Value(8), 1.0, 1);
    shownParameter = -1;
}

}  // namespace Algorithm
