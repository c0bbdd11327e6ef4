// 'ashl' AutoShoulder: graphics-card program.
#include "core/tools/ashl_AutoShoulder.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace Algorithm {

// The image's maximum gathered into texel (0, 0) by 4 x 4 reductions, then the shoulder whose knee
// follows it, applied to the image kept on unit 1.
void AutoShoulder::BuildGpuProgram(Pipeline& p) {
    const double strength = Value(0) / 100.0;
    LowLevelShader& b = *p.ProgramBuilder();
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(1);
    p.FlushPass(true);
    int32_t renderW = 0, renderH = 0;
    p.GetRenderSize(&renderW, &renderH, false);
    double w = renderW, h = renderH;
    while (w >= 1.0 || h >= 1.0) {
        // Pass k draws ceil(w) x ceil(h), which is also how far the level it reads holds the image.
        const double W = std::ceil(w), H = std::ceil(h);
        p.GraphicsContext()->Clear();
        b.EmitMaxReduce(W, H);
        p.DrawPass(0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H), 0, 0, nullptr, true);
        p.FlushPass(true);
        w *= 0.25;
        h *= 0.25;
    }
    b.EmitAutoShoulder(strength);
}

}  // namespace Algorithm
