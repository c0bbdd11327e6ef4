// 'curv' CustomCurve: graphics-card program.
#include "core/tools/curv_CustomCurve.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/CurveToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The curve of values 0..35 through the table, in the tool's gamma space; a gamma that is not a
// positive number means none, as on the processor.
void CustomCurve::BuildGpuProgram(Pipeline& p) {
    double curve[CurveTableCache::kSourceValueCount];
    for (int i = 0; i < CurveTableCache::kSourceValueCount; ++i) curve[i] = Value(i);
    p.FlushPass(true);
    CurveToolProgram::UploadCurveTable(p, curveCache, curve);
    const float* v = curveCache.EndValues();
    const float* s = curveCache.EndSlopes();
    const double gamma = GammaSpace();
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& b) {
        using namespace CurveToolProgram;
        b.EmitCurveLookup(kTableUnit, kTableWidth, kTableRows, gamma, v[0], s[0], v[1], s[1], v[2], s[2]);
    });
}

}  // namespace Algorithm
