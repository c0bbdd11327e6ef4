// 'chab' ChromaticAberration: graphics-card program.
#include "core/tools/chab_ChromaticAberration.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"
#include "render/gpu/programs/ShapeToolsCommon.h"

namespace Algorithm {

// Each colour channel magnified about the frame's centre, read bilinearly from the image so far.
void ChromaticAberration::BuildGpuProgram(Pipeline& p) {
    const ChannelScales scales = Scales();
    const ShapeTool::PassGeometry g = ShapeTool::Geometry(p);
    // The processor's centre is at half the size in pixel units; texel centres sit half a texel on.
    const double cx = g.width * 0.5 + 0.5, cy = g.height * 0.5 + 0.5;
    if (p.GraphicsContext()->NativeAluInstructions() >= 128) {
        p.FlushPass(true);
        p.ProgramBuilder()->EmitRGBResample(cx, cy, scales.k[0], scales.k[1], scales.k[2]);
        return;
    }
    static constexpr char kChannels[3] = {'r', 'g', 'b'};
    for (int c = 0; c < 3; ++c) {
        if (!(scales.k[c] > 1.0)) continue;
        p.FlushPass(true);
        p.ProgramBuilder()->EmitChannelResample(cx, cy, scales.k[c], kChannels[c]);
    }
}

}  // namespace Algorithm
