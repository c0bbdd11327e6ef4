// 'edgs' EdgeSoftness: graphics-card program.
#include "core/tools/edgs_EdgeSoftness.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "core/tools/mask_Mask.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/BlurCombineCommon.h"

namespace Algorithm {

namespace {

// Each ring costs a whole-picture blur; the panel offers up to 10, a look file may hold anything.
constexpr int kMaxRings = 32;
// The unit and slot the composite of the rings so far is kept in.
constexpr int kCompositeUnit = 3, kCompositeSlot = 8;

// A real mask tool for the ring's circle, its values set by index; it lives for the call only.
void RingWeight(Pipeline& p, double centreX, double y, double rows, double radius, double feather) {
    Mask mask;
    mask.values[2] = 1.0;  // inverted: the weight is 1 outside the circle
    mask.values[3] = centreX;
    mask.values[4] = y - rows;
    mask.values[5] = centreX;
    mask.values[6] = y + rows;
    mask.values[7] = radius;
    mask.values[8] = feather;
    mask.values[9] = -100.0;  // the band lies wholly inside the circle
    mask.Mask::BuildGpuProgram(p);
}

}  // namespace

// Rings of growing blur outside a round region: each step blurs the kept picture more and blends it
// in outside a larger circle, over the composite of the steps before.
void EdgeSoftness::BuildGpuProgram(Pipeline& p) {
    const double size = Value(0);
    const double y = p.rowsAscending == 1 ? -Value(3) : Value(3);
    const int n = std::max(1, ToolValues::Count(Value(1), kMaxRings));
    int32_t w = 0, h = 0;
    p.GetRenderSize(&w, &h, false);
    if (w <= 0 || h <= 0) return;
    const double wide = w * p.PixelAspect();
    // Radii in percent of the aspect-corrected width: R the outer one, the rings from R (1 - spread) to R.
    const double outer = std::max(1.0, Value(4) * 50.0 * std::sqrt(double(h) * h + wide * wide) / wide);
    // The rings take a fraction of the outer radius; outside 0..1 the radii would cross zero.
    const double spread = std::clamp(Value(5), 0.0, 1.0);
    const double inner = outer * (1.0 - spread);
    const double ring = outer * spread / n;
    LowLevelShader& s = *p.ProgramBuilder();

    if (thumbnailFlags & 1) {
        // The tool's icon shows the softened region as a red tint instead of blurring.
        RingWeight(p, Value(2), y, outer, outer, spread * 25.0);
        s.EmitMaskedBlend(2, 0, 1.0, 1.0, 0);
        return;
    }
    // A size of 0 or below has no blur to grow toward (and no geometric series of radii).
    if (!(size > 0.0)) return;
    const double small = std::min(1.0, size / n);
    const double steps = std::log2(size / small);

    for (int i = 0; i < n; ++i) {
        // The blur of step i, 2^((i + 1) L / n) q / 100; the first step keeps the picture on unit 1.
        const double blur = std::exp2((i + 1) * steps / n) * small / 100.0;
        if (i == 0) BlurCombine::KeepAndBlur(p, blur);
        else p.GpuBlur(blur, false, false);
        const double radius = inner + (i + 1) * ring;
        // The circle's half height in percent of the height. The band is three ring widths wide,
        // inside the circle, as on the processor: a band of three outer radii would cover the whole
        // circle and blur the region that is meant to stay sharp.
        RingWeight(p, Value(2), y, wide * radius / h, radius, ring / radius * 75.0);
        s.EmitMaskedBlend(0, 0, 1.0, 0.0, i == 0 ? 1 : kCompositeUnit);
        if (i == n - 1) break;
        p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
        p.CopyToTexture(0, 0, p.renderWidth, p.renderHeight, kCompositeUnit, kCompositeSlot);
        p.FlushPass(true);
        s.EmitTex(0, 1, 0, nullptr);
    }
}

}  // namespace Algorithm
