// 'shfl' ShadowFill: graphics-card program.
#include "core/tools/shfl_ShadowFill.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/CurveToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The lookup table is started from values 0 to 3 in curveCache; the end values and slopes are read
// from that same cache only after this call.
void ShadowFill::BuildGpuProgram(Pipeline& p) {
    CurveToolProgram::StartFillLookup(p, curveCache, Value(0), Value(1), Value(2), Value(3));
    const float* v = curveCache.EndValues();
    const float* s = curveCache.EndSlopes();
    // The lambda copies the two pointers, not the arrays, and reads three value-and-slope pairs
    // through them.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& b) {
        using namespace CurveToolProgram;
        b.EmitCurveLookup(kTableUnit, kTableWidth, kTableRows, 2.2, v[0], s[0], v[1], s[1], v[2], s[2]);
    });
}

}  // namespace Algorithm
