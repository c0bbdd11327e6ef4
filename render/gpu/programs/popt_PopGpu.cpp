// 'popt' Pop: graphics-card program.
#include "core/tools/popt_Pop.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace Algorithm {

// Local contrast against a blur: a positive amount blurs the lightness and pushes each pixel's
// lightness away from it, a negative one blurs the colour and smooths toward it.
void Pop::BuildGpuProgram(Pipeline& p) {
    const double amount = Value(0);
    if (amount == 0.0) return;
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(1);
    const double s = amount / 100.0, size = Value(1) / 100.0 * 0.015;
    LowLevelShader& b = *p.ProgramBuilder();
    double radius = size * (1.0 - s);
    if (s > 0.0) {
        p.FlushPass(true);
        b.EmitLightness();
        radius = size * (1.0 + s);
    }
    p.GpuBlur(2.0 * radius, false, false);
    b.EmitPop(s);
}

}  // namespace Algorithm
