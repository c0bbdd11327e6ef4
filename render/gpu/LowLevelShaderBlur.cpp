// The passes of the separable blur and the two blends with an unprocessed image.
#include <algorithm>

#include "render/gpu/LowLevelShader.h"

namespace {

// C(n - 1, k) / 2^(n - 1): the binomial weights of an n-tap filter, k = 0 .. n - 1.
double BinomialWeight(int n, int k) {
    // Builds C(n - 1, k) one factor at a time; for n = 5, k = 2: c = 4 / 1 = 4, then 4 * 3 / 2 =
    // 6, and 6 / 16 = 0.375.
    double c = 1.0;
    for (int i = 1; i <= k; ++i) c = c * (n - i) / i;
    return c / static_cast<double>(1 << (n - 1));
}

// The swizzle that brings a texture stored in another channel order back to RGBA, or null.
const char* OrderSwizzleOfT2(int32_t order) {
    // Orders 2 and 4 share one swizzle. Any other order returns null, so the callers emit no line.
    switch (order) {
    case 1: return "MOV t2, t2.gbar;\n";
    case 2:
    case 4: return "MOV t2, t2.bgra;\n";
    case 3: return "MOV t2, t2.argb;\n";
    default: return nullptr;
    }
}

}  // namespace

// Expects t0 to hold the centre sample when the tap count is odd, because it is scaled in place.
// For an even count t0 is overwritten by the first pair.
void LowLevelShader::EmitBlurTaps(int32_t taps) {
    // A request of 9 taps becomes 7, and a request of 1 becomes 3.
    const int n = std::clamp<int>(taps, 3, 7);
    const int h = n / 2;
    const int unit = inputUnit_;
    // Reads the two texcoord slots as chosen by the swizzles, adds the two samples and scales them
    // by one shared weight, as the filter is symmetric. The first even pair replaces t0, and later
    // pairs accumulate into it.
    auto pair = [&](int first, const char* firstSwizzle, int second, const char* secondSwizzle, double weight,
                    bool replace) {
        Line("MOV t3, fragment.texcoord[%d].%s;\n", first, firstSwizzle);
        Line("TEX t2, t3, texture[%d], RECT;\n", unit);
        Line("MOV t3, fragment.texcoord[%d].%s;\n", second, secondSwizzle);
        Line("TEX t3, t3, texture[%d], RECT;\n", unit);
        Append("ADD t2, t2, t3;\n", 2);
        if (replace) Line("MUL t0, t2, %1.5f;\n", weight);
        else Line("MAD t0, t2, %1.5f, t0;\n", weight);
    };
    // For n = 5 the centre weight is 6/16 = 0.375 and the pairs get 4/16 and 1/16, so 0.375 +
    // 2(0.25 + 0.0625) = 1. For n = 4 the two pairs get 3/8 and 1/8, which also sum to 1 over four
    // taps.
    if (n % 2 == 1) {
        Line("MUL t0, t0, %1.5f;\n", BinomialWeight(n, h));
        for (int i = 1; i <= h; ++i) pair(i - 1, "zwzw", i, "xyxy", BinomialWeight(n, h + i), false);
    } else {
        for (int i = 0; i < h; ++i) pair(i, "xyxy", i, "zwzw", BinomialWeight(n, h + i), i == 0);
    }
}

void LowLevelShader::EmitDecimatedBlur(bool horizontal, double factor, double widthLimit, double heightLimit,
                                       int32_t taps) {
    // A request of 0 or 1 gives h = 0, a single unweighted read.
    const int n = std::clamp<int>(taps, 0, 9);
    const int h = n / 2;
    const int unit = inputUnit_;
    Append("ADD t1, tc, -0.4;\n", 2);
    if (horizontal) {
        // The factor scales only the axis being blurred; the other components are multiplied by 1.
        Line("MUL t1, t1, { %1.2f, 1., 1., 1. };\n", factor);
        // Texel centres in a RECT texture sit at i + 0.5, so limit - 0.5 is the centre of the last
        // texel.
        Line("MIN t1.x, t1, %1.1f;\n", widthLimit - 0.5);
    } else {
        Line("MUL t1, t1, { 1., %1.2f, 1., 1. };\n", factor);
        Line("MIN t1.y, t1, %1.1f;\n", heightLimit - 0.5);
    }
    // The taps stop at the last texel too: past it the target holds what earlier draws left.
    auto pair = [&](int a, int b, double weight, bool replace) {
        if (horizontal) {
            Line("ADD t2, t1.xyxy, { %d., 0., %d., 0. };\n", a, b);
            Line("MIN t2.xz, t2, %1.1f;\n", widthLimit - 0.5);
        } else {
            Line("ADD t2, t1.xyxy, { 0., %d., 0., %d. };\n", a, b);
            Line("MIN t2.yw, t2, %1.1f;\n", heightLimit - 0.5);
        }
        // The second tap's coordinate is packed in zw; copying it into xy makes it readable by
        // TEX.
        Append("MOV t3, t2.zwzw;\n", 2);
        Line("TEX t3, t3, texture[%d], RECT;\n", unit);
        Line("TEX t2, t2, texture[%d], RECT;\n", unit);
        Append("ADD t2, t2, t3;\n", 2);
        if (replace) Line("MUL t0, t2, %1.5f;\n", weight);
        else Line("MAD t0, t2, %1.5f, t0;\n", weight);
    };
    if (h == 0) {
        Line("TEX t0, t1, texture[%d], RECT;\n", unit);
    } else if (n % 2 == 1) {
        Line("TEX t0, t1, texture[%d], RECT;\n", unit);
        Line("MUL t0, t0, %1.5f;\n", BinomialWeight(n, h));
        for (int i = 1; i <= h; ++i) pair(i, -i, BinomialWeight(n, h + i), false);
    } else {
        // Even counts pair the offsets -i and i + 1, so the filter's centre lies between two
        // texels instead of on one.
        for (int i = 0; i < h; ++i) pair(-i, i + 1, BinomialWeight(n, h + i), i == 0);
    }
}

void LowLevelShader::EmitBSplineUpsample(bool horizontal, double factor, bool bSpline, double widthLimit,
                                         double heightLimit) {
    const int unit = inputUnit_;
    Append("TEMP Rt;\n", 2);
    Append("TEMP Rc;\n", 2);
    if (horizontal) {
        Line("MAD Rt, tc, { %1.2f, 1., 1., 1. }, { -0.1, 0., 0., 0. };\n", 1.0 / factor);
        Line("MIN Rt.x, Rt, %1.1f;\n", widthLimit - 0.5);
        // FRC leaves the phase in [0, 1) along the upsampled axis, and the CMP chain below picks a
        // coefficient row from it.
        Append("FRC t2, Rt.xxxx;\n", 2);
    } else {
        Line("MAD Rt, tc, { 1., %1.2f, 1., 1. }, {  0., -0.1, 0., 0. };\n", 1.0 / factor);
        Line("MIN Rt.y, Rt, %1.1f;\n", heightLimit - 0.5);
        Append("FRC t2, Rt.yyyy;\n", 2);
    }
    // The basis at the phases 0, 1/4, 1/2 and 3/4; the other set interpolates (a Catmull-Rom kind).
    static constexpr const char* kBSpline[4] = {
        "MOV Rc, { 0.166667, 0.666666, 0.166667, 0.000000 };\n",
        "CMP Rc, t2, Rc, { 0.070312, 0.61198, 0.315104, 0.002604 };\n",
        "CMP Rc, t2, Rc, { 0.020833, 0.479167, 0.479167, 0.020833 };\n",
        "CMP Rc, t2, Rc, { 0.002604, 0.315104, 0.61198, 0.070312 };\n",
    };
    static constexpr const char* kCubic[4] = {
        "MOV Rc, { 0.0, 1.0, 0.0, 0.0 };\n",
        "CMP Rc, t2, Rc, { -0.08019002, 0.87300601, 0.22663663, -0.01945262 };\n",
        "CMP Rc, t2, Rc, { -0.0625, 0.5625, 0.5625, -0.0625 };\n",
        "CMP Rc, t2, Rc, { -0.01945262, 0.22663663, 0.87300601, -0.08019002 };\n",
    };
    const char* const* rows = bSpline ? kBSpline : kCubic;
    Append(rows[0], 2);
    // Each SUB moves the phase down by 0.25, and CMP keeps the earlier row while the phase is
    // negative. For phase 0.6: 0.35 takes row 1, 0.1 takes row 2, and -0.15 keeps row 2.
    for (int q = 1; q < 4; ++q) {
        Append("SUB t2, t2, 0.25;\n", 2);
        Append(rows[q], 2);
    }
    // xy gets the tap one texel before Rt and zw gets Rt itself. The taps at +1 and +2 follow.
    Append(horizontal ? "ADD t3, Rt.xyxy, { -1., 0., 0., 0. };\n" : "ADD t3, Rt.xyxy, { 0., -1., 0., 0. };\n", 2);
    Line("TEX t0, t3, texture[%d], RECT;\n", unit);
    Append("MUL t0, t0, Rc.xxxx;\n", 2);
    Append("MOV t1, t3.zwzw;\n", 2);
    Line("TEX t1, t1, texture[%d], RECT;\n", unit);
    Append("MAD t0, t1, Rc.yyyy, t0;\n", 2);
    Append(horizontal ? "ADD t3, Rt.xyxy, { 1., 0., 2., 0. };\n" : "ADD t3, Rt.xyxy, { 0., 1., 0., 2. };\n", 2);
    // The two taps past the centre stop at the last texel, as the centre does.
    if (horizontal) Line("MIN t3.xz, t3, %1.1f;\n", widthLimit - 0.5);
    else Line("MIN t3.yw, t3, %1.1f;\n", heightLimit - 0.5);
    // t2 is free to reuse here because the phase was only needed to pick Rc.
    Line("TEX t2, t3, texture[%d], RECT;\n", unit);
    Append("MAD t0, t2, Rc.zzzz, t0;\n", 2);
    Append("MOV t1, t3.zwzw;\n", 2);
    Line("TEX t3, t1, texture[%d], RECT;\n", unit);
    Append("MAD t0, t3, Rc.wwww, t0;\n", 2);
}

void LowLevelShader::EmitMaskedBlend(int32_t mode, int32_t order, double gain, double tint, int32_t unit) {
    // Mode 1 copies t1 into t0, and the processed colour in t0 is dropped.
    if (mode == 1) {
        Append("MOV t0, t1;\n", 2);
        return;
    }
    if (mode >= 2 && mode <= 5) {
        Append("MOV_SAT t0, t0;\n", 2);
        // Mixes the clamped colour toward a constant by the tint amount: modes 2 and 3 use the
        // first-channel constant, and modes 4 and 5 use the third.
        if (mode <= 3) Line("LRP t2, %1.4f, { 0.65, 0., 0., 0. }, t0;\n", tint);
        else Line("LRP t2, %1.4f, { 0.0, 0., 1., 0. }, t0;\n", tint);
        // Even modes tint where the weight is 1, odd ones where it is 0.
        Append(mode % 2 == 0 ? "LRP t0, t1, t2, t0;\n" : "LRP t0, t1, t0, t2;\n", 2);
        return;
    }
    // The remaining modes read the unprocessed texel, then put t1 × processed + (1 - t1) ×
    // unprocessed into t0. t1 must already hold the weight.
    Line("TEX t2, tc, texture[%d], RECT;\n", unit);
    if (const char* swizzle = OrderSwizzleOfT2(order)) Append(swizzle, 2);
    // A gain of exactly 1 emits no multiply.
    if (gain != 1.0) Line("MUL t%d, t%d, %1.5f;\n", 2, 2, gain);
    Append("LRP t0, t1, t0, t2;\n", 2);
}

void LowLevelShader::EmitTextureBlend(double amount, int32_t order, double gain, int32_t unit) {
    Line("TEX t2, tc, texture[%d], RECT;\n", unit);
    if (const char* swizzle = OrderSwizzleOfT2(order)) Append(swizzle, 2);
    if (gain != 1.0) Line("MUL t%d, t%d, %1.5f;\n", 2, 2, gain);
    // The amount is saturated, so 1.5 keeps only the processed colour and 0.3 keeps 30% of it.
    Line("MOV_SAT t1, %1.5f;\n", amount);
    Append("LRP t0, t1, t0, t2;\n", 2);
}
