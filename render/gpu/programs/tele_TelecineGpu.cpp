// 'tele' Telecine: graphics-card program.
#include "core/tools/tele_Telecine.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/BlurCombineCommon.h"

namespace Algorithm {

// (1 - s) kept + s (blurred x kept): the picture darkened where its surroundings are dark.
void Telecine::BuildGpuProgram(Pipeline& p) {
    BlurCombine::KeepAndBlur(p, Value(0) / 100.0);
    LowLevelShader& s = *p.ProgramBuilder();
    s.EmitTex(1, 1, 0, nullptr);
    s.EmitMul(0, 0, 1);
    s.EmitLrpConst(0, 1, 0, Value(1) / 100.0);
    p.AddGain(std::exp2(Value(2)));
}

}  // namespace Algorithm
