// 'intr' Intermediate: graphics-card program.
#include "core/tools/intr_Intermediate.h"

#include "core/pipeline/Pipeline.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

namespace {

constexpr int kStore = 0, kBlend = 1, kMaskedBlend = 2;
constexpr int kImageUnit = 2;

// Where a target keeps its image, and the channel order and gain a blend reads it with.
struct Target {
    int slot = -1;
    int32_t order = 0;
    double gain = 1.0;
};

Target TargetOf(int target, const Pipeline& p) {
    switch (target) {
        case 0: return {0, p.sourceChannelOrder, p.sourceGain};
        case 1: return {9, 0, 1.0};
        case 2: return {7, 0, 1.0};
        default: return {};
    }
}

}  // namespace

// Value 0 the target (0 the render's source image, 1 and 2 the slots the keyers read as their
// sources 1 and 2), value 1 the function (0 store, 1 blend, 2 masked blend), value 2 the amount.
void Intermediate::BuildGpuProgram(Pipeline& p) {
    const int target = ToolValues::Rounded(Value(0)), function = ToolValues::Rounded(Value(1));
    const Target t = TargetOf(target, p);
    if (t.slot < 0 || function < kStore || function > kMaskedBlend) return;
    OGLContext& gl = *p.GraphicsContext();
    if (function == kStore) {
        p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
        p.CopyToTexture(0, 0, p.renderWidth, p.renderHeight, kImageUnit, t.slot);
        p.FlushPass(true);
        // The source slot now holds an image in working order.
        if (target == 0) {
            p.sourceChannelOrder = 0;
            p.sourceGain = 1.0;
        }
        return;
    }
    // Nothing was ever stored there: a blend would read black. The processor leaves the image too.
    if (!gl.Slot(t.slot).texture) return;
    gl.BindTexture(kImageUnit, t.slot, GL_TEXTURE_RECTANGLE_ARB);
    const double amount = Value(2);
    if (function == kBlend) {
        // t0 = amount t0 + (1 - amount) stored.
        ToolProgram::WriteInOpenProgram(
            p, [&](LowLevelShader& s) { s.EmitTextureBlend(amount, t.order, t.gain, kImageUnit); });
    } else {
        // t0 = w t0 + (1 - w) stored, w the weight a mask tool left in t1 of this program; the amount
        // picks the display mode. No reservation: a pass ended here would lose that weight.
        p.BeginProgram(true);
        p.FlushLinearOp();
        p.ProgramBuilder()->EmitMaskedBlend(ToolValues::Rounded(amount), t.order, t.gain, 0.25, kImageUnit);
    }
    p.FlushPass(true);
}

}  // namespace Algorithm
