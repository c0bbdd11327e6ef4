// 'dflr' Deflare: graphics-card program.
#include "core/tools/dflr_Deflare.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/BlurCombineCommon.h"

namespace Algorithm {

// (1 - s) kept + s (kept - blurred): the veiling flare, taken as the blur, subtracted.
void Deflare::BuildGpuProgram(Pipeline& p) {
    BlurCombine::KeepAndBlur(p, Value(0) / 100.0);
    LowLevelShader& s = *p.ProgramBuilder();
    s.EmitTex(1, 1, 0, nullptr);
    s.EmitSub(0, 1, 0, false);
    s.EmitLrpConst(0, 1, 0, Value(1) / 100.0);
    p.AddGain(std::exp2(Value(2)));
}

}  // namespace Algorithm
