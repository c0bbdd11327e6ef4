// Arithmetic, matrix and combination kernels against their formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CpuRender/CpuRenderIntelF32.h"
#include "tests/support/FloatImages.h"

namespace {

using namespace TestImages;

// Builds a pixel from its four channels in r, g, b, a order.
FloatPixelRGBA Px(float r, float g, float b, float a) { return {r, g, b, a}; }

// Checks all four channels against one shared tolerance. A tolerance of 0 demands exact equality.
// The message names the kernel and the failing channel index.
void ExpectNear(const FloatPixelRGBA& got, const FloatPixelRGBA& want, float tol, const char* what) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(Channel(got, c), Channel(want, c), tol) << what << " channel " << c;
}

// One pixel through a kernel: returns the destination pixel (the destination starting at `dstStart`).
template <class Fn>
FloatPixelRGBA One(FloatPixelRGBA s, Fn&& fn, FloatPixelRGBA dstStart = Px(-9, -9, -9, -9)) {
    // The 1×1 source and destination let the kernel see exactly one pixel. The destination starts
    // at -9 in every channel (or `dstStart`), so a channel the kernel leaves unwritten shows up as
    // that start value.
    FloatBufferRGBA_IPP src, dst;
    FillConstant(src, 1, 1, s);
    FillConstant(dst, 1, 1, dstStart);
    fn(Whole(&src, &dst));
    return dst.Row(0)[0];
}

TEST(Arithmetic, GainsOffsetsAndPowers) {
    const float m[4] = {2, 2, 2, 1}, a[4] = {0.1f, 0.1f, 0.1f, 0};
    const FloatPixelRGBA s = Px(0.5f, 0.5f, 0.5f, 1);
    // The results tell the order of the steps: MulAddVec multiplies first (0.5·2 + 0.1 = 1.1),
    // AddMulVec adds first ((0.5 + 0.1)·2 = 1.2). Alpha has gain 1 and offset 0, so it stays 1 in
    // both.
    ExpectNear(One(s, [&](auto r) { CpuRender::MulAddVec(r, m, a); }), Px(1.1f, 1.1f, 1.1f, 1), 1e-6f, "MulAddVec");
    ExpectNear(One(s, [&](auto r) { CpuRender::AddMulVec(r, a, m); }), Px(1.2f, 1.2f, 1.2f, 1), 1e-6f, "AddMulVec");
    // 0.5·2 is exact in float, so no tolerance is allowed.
    ExpectNear(One(s, [&](auto r) { CpuRender::MulVec(r, m); }), Px(1, 1, 1, 1), 0, "MulVec");
    ExpectNear(One(s, [&](auto r) { CpuRender::AddVec(r, a); }), Px(0.6f, 0.6f, 0.6f, 1), 1e-7f, "AddVec");

    const float e[4] = {2, 2, 0.5f, 3};
    // Red is 0 and green is negative; both come out as 1e-12, so the base is held at a floor
    // before squaring. Blue gives 4^0.5 = 2 and alpha gives 0.5^3 = 0.125.
    const FloatPixelRGBA p = One(Px(0, -1, 4, 0.5f), [&](auto r) { CpuRender::PowVec(r, e); });
    // Within the vector power's stated accuracy (about 5e-6 relative this far from 1).
    EXPECT_NEAR(p.r, 1e-12f, 5e-18f) << "the floor squared, not 0";
    EXPECT_NEAR(p.g, 1e-12f, 5e-18f);
    EXPECT_FLOAT_EQ(p.b, 2.0f);
    EXPECT_FLOAT_EQ(p.a, 0.125f);

    // -1 goes to the lower bound and 2 to the upper bound. NaN comes out as 0, the lower bound,
    // and not as NaN.
    ExpectNear(One(Px(-1, 0.5f, 2, NAN), [](auto r) { CpuRender::Saturate(r, 0, 1); }), Px(0, 0.5f, 1, 0), 0, "Saturate");
}

// With gains of 1 and an offset of 0, colours in the middle pass unchanged, even 1e-3 and 500. The
// ends are held: 0 and -2 give 1e-6·0.18, 5000 gives 999.999, and alpha is held to [0, 1].
TEST(Arithmetic, ContrastAroundThePivot) {
    const float g[4] = {1, 1, 1, 1};
    auto run = [&](FloatPixelRGBA s) { return One(s, [&](auto r) { CpuRender::Contrast(r, g, 0.18f, 0.0f); }); };
    const FloatPixelRGBA mid = run(Px(0.18f, 1e-3f, 500.0f, 3.0f));
    EXPECT_FLOAT_EQ(mid.r, 0.18f);
    EXPECT_FLOAT_EQ(mid.g, 1e-3f);
    EXPECT_FLOAT_EQ(mid.b, 500.0f);
    EXPECT_EQ(mid.a, 1.0f) << "alpha is clamped to 1";
    const FloatPixelRGBA low = run(Px(0.0f, -2.0f, 5000.0f, -0.5f));
    EXPECT_FLOAT_EQ(low.r, 1.8e-7f) << "the floor times the pivot";
    EXPECT_FLOAT_EQ(low.g, 1.8e-7f);
    EXPECT_EQ(low.b, 999.999f);
    EXPECT_EQ(low.a, 0.0f);
    // One stop up, exponent 2 on red: the pivot maps to 2p, 2p maps to 8p.
    const float g2[4] = {2, 1, 1, 0.5f};
    // Colour follows 2p(x/p)^g with p = 0.18. Red: 2p·(0.36/p)^2 = 2p·4 = 8p. Green and blue have
    // exponent 1, so they just double. Alpha goes from 0.25 to 0.5.
    const FloatPixelRGBA up = One(Px(0.36f, 0.18f, 0.09f, 0.25f), [&](auto r) { CpuRender::Contrast(r, g2, 0.18f, 1.0f); });
    ExpectNear(up, Px(8 * 0.18f, 0.36f, 0.18f, 0.5f), 1e-6f, "Contrast");
}

TEST(Matrices, MulMatOnEveryLevel) {
    const double id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double m[16] = {0.9, 0.1, 0.2, 0.3, 0.05, 1.1, -0.1, 0.0, 0.0, 0.2, 0.8, 0.1, 0.01, 0.02, 0.03, 0.5};
    // Each listed CPU level must give the same pixels, the identity case exactly.
    for (int level : {0, 2, 3}) {
        CpuKernels k;
        k.cpuLevel = level;
        // The identity still clamps -0.5 to 0 and replaces alpha 0.3 with 1, so the fourth input
        // acts as a constant 1.
        ExpectNear(One(Px(-0.5f, 0.25f, 2.0f, 0.3f), [&](auto r) { CpuRender::MulMat(k, r, id); }), Px(0, 0.25f, 2.0f, 1.0f), 0,
                   "identity clamps negatives, alpha becomes 1");
        const float R = 0.7f, G = -0.2f, B = 1.5f;
        FloatPixelRGBA want;
        for (int j = 0; j < 4; ++j)
            (&want.r)[j] = std::max(0.0f, static_cast<float>(R * m[j] + G * m[4 + j] + B * m[8 + j] + m[12 + j]));
        ExpectNear(One(Px(R, G, B, 123.0f), [&](auto r) { CpuRender::MulMat(k, r, m); }), want, 1e-6f, "MulMat");
    }
}

TEST(Matrices, DotProductAlphaDependsOnTheLevel) {
    const float w[4] = {0.25f, 0.5f, 0.25f, 0.1f};
    const FloatPixelRGBA s = Px(1.0f, 0.5f, 0.2f, 0.7f);
    // The weights 0.25, 0.5, 0.25 on (1, 0.5, 0.2) give 0.25 + 0.25 + 0.05. The fourth weight is
    // added as a constant, so v = 0.65 and the source alpha 0.7 is unused.
    const float v = 0.25f + 0.25f + 0.05f + 0.1f;
    CpuKernels sse41, plain;
    sse41.cpuLevel = 3;
    plain.cpuLevel = 2;
    // The level-3 path writes alpha 0. The lower path is started with alpha 0.4 to show it leaves
    // alpha untouched.
    ExpectNear(One(s, [&](auto r) { CpuRender::DotProduct(sse41, r, w); }), Px(v, v, v, 0), 1e-6f, "level 3");
    ExpectNear(One(s, [&](auto r) { CpuRender::DotProduct(plain, r, w); }, Px(0, 0, 0, 0.4f)), Px(v, v, v, 0.4f), 1e-6f,
               "below level 3 the destination keeps its alpha");
}

TEST(Matrices, ASCSaturationPullsAllChannelsTowardLuma) {
    const FloatPixelRGBA s = Px(1.0f, 0.5f, 0.0f, 0.8f);
    // Blue is 0, so its luma weight drops out: L = 0.2126 + 0.3576 = 0.5702.
    const float L = 0.2126f * 1.0f + 0.7152f * 0.5f;
    const FloatPixelRGBA d = One(s, [](auto r) { CpuRender::ASC_Sat(r, 2.0, 0.2126, 0.7152, 0.0722); });
    // Each channel, alpha included, becomes L + (x − L)·2. For blue that is -L, which is held at
    // 0.
    ExpectNear(d, Px(L + (1 - L) * 2, L + (0.5f - L) * 2, 0.0f, L + (0.8f - L) * 2), 1e-6f, "ASC_Sat");
    EXPECT_EQ(d.b, 0.0f) << "clamped at 0";
}

TEST(Combinations, MulAddBlendBufferEveryCombination) {
    FloatBufferRGBA_IPP src, m, b, c, dst;
    FillNoise(src, 5, 3, 1);
    FillNoise(m, 5, 3, 2);
    FillNoise(b, 5, 3, 3);
    FillNoise(c, 5, 3, 4);
    // t = 1 on alpha makes the blend take C's alpha outright. The gain of -1 on alpha subtracts
    // B's alpha.
    const float t[4] = {0.3f, 0.3f, 0.3f, 1.0f}, gain[4] = {2.0f, 0.5f, 1.0f, -1.0f};
    for (int mask = 0; mask < 16; ++mask) {
        // Bits 0 to 3 of the mask switch on M, B, C and the gain. All 16 subsets are tried.
        const bool hasM = mask & 1, hasB = mask & 2, hasC = mask & 4, hasGain = mask & 8;
        FillConstant(dst, 5, 3, Px(-9, -9, -9, -9));
        CpuRender::MulAddBlendBuffer(Whole(&src, &dst), hasM ? &m : nullptr, hasB ? &b : nullptr, hasC ? &c : nullptr, t,
                                     hasGain ? gain : nullptr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    float v = Channel(src.Row(y)[x], ch);
                    if (hasM) v *= Channel(m.Row(y)[x], ch);
                    if (hasB) v += Channel(b.Row(y)[x], ch) * (hasGain ? gain[ch] : 1.0f);
                    if (hasC) v += (Channel(c.Row(y)[x], ch) - v) * t[ch];
                    // With none of M, B or C the kernel writes nothing, so the -9 start survives;
                    // the gain alone does nothing. The reference applies the steps in order:
                    // multiply by M, add the gained B, then move toward C by t.
                    const float want = hasM || hasB || hasC ? v : -9.0f;
                    ASSERT_NEAR(Channel(dst.Row(y)[x], ch), want, 1e-6f) << "combination " << mask;
                }
    }
    // Only C with t = 1 - 0.7: 0.7 s + 0.3 C in colour, C's alpha.
    CpuRender::MulAddBlendBuffer(Whole(&src, &dst), nullptr, nullptr, &c, t, nullptr);
    const FloatPixelRGBA s0 = src.Row(1)[2], c0 = c.Row(1)[2];
    ExpectNear(dst.Row(1)[2], Px(0.7f * s0.r + 0.3f * c0.r, 0.7f * s0.g + 0.3f * c0.g, 0.7f * s0.b + 0.3f * c0.b, c0.a), 1e-6f,
               "blend");
}

TEST(Combinations, MulAddBufferAndDiffusion) {
    FloatBufferRGBA_IPP src, other, dst;
    FillConstant(src, 3, 2, Px(0.5f, 1.0f, 2.0f, 0.25f));
    FillConstant(other, 3, 2, Px(0.1f, 0.2f, 0.3f, 0.4f));
    const float m[4] = {2, 2, 2, 2}, n[4] = {10, 10, 10, 10};
    FillConstant(dst, 3, 2, Px(0, 0, 0, 0));
    CpuRender::MulAddBuffer(Whole(&src, &dst), m, other, n);
    // Per channel src·m + other·n, for example 0.5·2 + 0.1·10 = 2 and 0.25·2 + 0.4·10 = 4.5.
    ExpectNear(dst.Row(1)[2], Px(2, 4, 7, 4.5f), 1e-6f, "MulAddBuffer");

    const float u[4] = {1, 1, 1, 1};
    CpuRender::Diffusion(Whole(&src, &dst), other, 0.0f, 0.5f, 0.2f, u);
    // With f = 0, t is 0, so the reference becomes O·1 + 0 = O exactly.
    ExpectNear(dst.Row(0)[0], other.Row(0)[0], 0, "f = 0 gives O");
    const float f = 0.6f, l = 0.5f, k = 0.2f, t = f * (1 - k);
    CpuRender::Diffusion(Whole(&src, &dst), other, f, l, k, u);
    FloatPixelRGBA want;
    for (int ch = 0; ch < 4; ++ch) {
        const float w = Channel(src.Row(0)[0], ch), o = Channel(other.Row(0)[0], ch);
        (&want.r)[ch] = o * (1 - t * (1 - l * (1 - std::min(w, 1.0f)))) + f * std::pow(w, l + 1);
    }
    // The tolerance is looser here because of the pow.
    ExpectNear(dst.Row(0)[0], want, 1e-5f, "Diffusion");
}

}  // namespace
