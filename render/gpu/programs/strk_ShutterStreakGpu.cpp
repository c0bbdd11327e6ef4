// 'strk' ShutterStreak: graphics-card program.
#include "core/tools/strk_ShutterStreak.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace Algorithm {

// The frame shrunk to a third of its height, laid out with a copy above and black between, smeared
// vertically, and the black band read back at full height and added to the frame as it was.
void ShutterStreak::BuildGpuProgram(Pipeline& p) {
    int32_t imageW = 0, imageH = 0;
    p.GetImageSize(&imageW, &imageH);
    double h = imageH;
    if (p.previewScale != 1.0 && p.previewScale != 0.0) h /= p.previewScale;
    const double falloff = Value(2);
    const double exponent = falloff < 0.0 ? 1.0 / (1.0 - falloff) : 1.0 + falloff;
    LowLevelShader& b = *p.ProgramBuilder();
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(1);
    p.FlushPass(true);
    p.GpuDecimate(3.0, false, true);
    b.EmitPreStreak(h);
    p.GpuBlur(Value(0) / 300.0, false, true);
    b.EmitStreakResample(h, std::exp2(Value(1)), exponent);
}

}  // namespace Algorithm
