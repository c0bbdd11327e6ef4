// 'keyr' Keyer: processor render.
#include "core/tools/keyr_Keyer.h"

#include <algorithm>

#include "CpuRender/CpuBlur.h"
#include "CpuRender/CpuKeys.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/MaskKeyCommon.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

namespace {

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// A window of centre v, reaches r1 below and r2 above and soft parts s1, s2 (fractions of the reaches).
CpuRender::KeyRange Window(float v, float r1, float r2, float s1, float s2) {
    const float lo = Clamp01(v - r1), hi = Clamp01(v + r2);
    return {lo, lo + s1 * (v - lo), hi - s2 * (hi - v), hi};
}

constexpr CpuRender::KeyRange kWholeRange{0.0f, 0.0f, 1.0f, 1.0f};

// Both blurs read one image and write another: a new destination each.
void BlurAlpha(CpuContext& context, float sigma) {
    KernelRegion region;
    if (context.BeginOp(region, false)) CpuRender::BlurAlphaX(region, sigma);
    if (context.BeginOp(region, false)) CpuRender::BlurAlphaY(region, sigma);
}

}  // namespace

// The key replaces the picture: every channel holds it. The hue window is moved round the circle
// until it no longer crosses 0, and every pixel's hue is moved with it, so reds either side of 0 key
// as one range.
void Keyer::RenderCpu(Pipeline&, CpuContext& context) {
    auto f = [this](int i) { return static_cast<float>(Value(i)); };
    using ToolValues::Rounded;

    const float h = f(0), lo = h - f(1), hi = h + f(2);
    const float a = std::max(0.0f, (1.0f + lo - hi) * 0.5f) - lo + h;
    const float shift = a - h;
    const float hueOffset = Clamp01(a) - h;
    CpuRender::KeyRange hue{Clamp01(lo + shift), Clamp01(lo + f(3) * (h - lo) + shift),
                            Clamp01(hi - f(4) * (hi - h) + shift), Clamp01(hi + shift)};
    CpuRender::KeyRange sat = Window(f(5), f(6), f(7), f(8), f(9));
    CpuRender::KeyRange lum = Window(f(10), f(11), f(12), f(13), f(14));
    if (Rounded(Value(21)) == 1) hue = kWholeRange;
    if (Rounded(Value(22)) == 1) sat = kWholeRange;
    if (Rounded(Value(23)) == 1) lum = kWholeRange;

    context.Kernels();
    KernelRegion region;
    if (context.BeginOp(region, false)) {
        if (FloatBufferRGBA* source = MaskKey::ChosenImage(context, Rounded(Value(15)))) region.source = source;
        else region.source = context.BaseImage();
        CpuRender::Keyer(region, hueOffset, hue, sat, lum, 0, false);
    }

    double width = 0.0, height = 0.0;
    context.GetWorkingSize(width, height);
    const double blur = Value(18);
    const float sigma = static_cast<float>(0.25 * (0.0017 * width * blur));
    if (blur != 0.0) BlurAlpha(context, sigma);
    if (Value(16) != 0.0 || Value(17) != 1.0) {
        if (context.BeginOp(region, true)) CpuRender::KeyClip(region, f(16), f(17));
    }
    if (blur != 0.0) {
        BlurAlpha(context, sigma);
        if (context.BeginOp(region, true)) CpuRender::Splat(region, 3);
    }
    if (Rounded(Value(19)) == 1 && Rounded(Value(24)) == 1) {
        const float m[4] = {-1.0f, -1.0f, -1.0f, -1.0f}, o[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (context.BeginOp(region, true)) CpuRender::MulAddVec(region, m, o);
    }
}

}  // namespace Algorithm
