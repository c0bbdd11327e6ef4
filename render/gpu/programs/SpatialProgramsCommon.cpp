// Programs of the spatial effects: grain, diffusion, bilinear resampling, highlight key, shutter
// streak and mirrored ghost. Each runs in a pass the tool's hook has prepared.
#include <algorithm>
#include <cmath>

#include "render/gpu/LowLevelShader.h"

namespace {

// Tap weight of grain size r at distance i; sizes that are not positive take no neighbours.
double GrainWeight(int i, double r) { return r > 0.0 ? std::exp2(-3.0 * (i / r) * (i / r)) : 0.0; }

int GrainPairs(double r, double g, double b) {
    double largest = 1.0;
    for (const double s : {r, g, b})
        if (std::ceil(s) > largest) largest = std::ceil(s);
    return static_cast<int>(std::min(7.0, largest));
}

}  // namespace

void LowLevelShader::EmitGrainTaps(bool horizontal, double red, double green, double blue, const char* swizzle,
                                   double offset) {
    const int n = GrainPairs(red, green, blue);
    const double sizes[3] = {red, green, blue};
    double norm[3];
    for (int c = 0; c < 3; ++c) {
        norm[c] = 1.0;
        for (int i = 1; i <= n; ++i) norm[c] += 2.0 * GrainWeight(i, sizes[c]);
    }
    const bool swizzled = swizzle && *swizzle;
    const bool centred = !(offset == 0.0);
    // result = m + sum over d of w|d| (s(d) - m) / S per channel.
    if (swizzled) Line("MOV t0, t0.%s;\n", swizzle);
    if (centred) Line("SUB t0, t0, %1.4f;\n", offset);
    Line("MAD t0, t0, { %1.4f, %1.4f, %1.4f, 1. }, %1.4f;\n", 1.0 / norm[0], 1.0 / norm[1], 1.0 / norm[2], offset);
    Line("MOV t3, tc;\n");
    const char* axis = horizontal ? "x" : "y";
    for (int j = 0; j < n; ++j) {
        // Taps +-(j + 1) sit in set (j + 1) / 2: z and w for even j, x and y for odd j.
        const int set = (j + 1) / 2;
        Line("MOV t3.%s, fragment.texcoord[%d].%s;\n", axis, set, j % 2 == 0 ? "zzzz" : "xxxx");
        Line("TEX t1, t3, texture[%d], RECT;\n", inputUnit_);
        Line("MOV t3.%s, fragment.texcoord[%d].%s;\n", axis, set, j % 2 == 0 ? "wwww" : "yyyy");
        Line("TEX t2, t3, texture[%d], RECT;\n", inputUnit_);
        if (swizzled) {
            Line("MOV t1, t1.%s;\n", swizzle);
            Line("MOV t2, t2.%s;\n", swizzle);
        }
        Line("ADD t1, t1, t2;\n");
        if (centred) Line("SUB t1, t1, %1.4f;\n", 2.0 * offset);
        Line("MAD t0, t1, { %1.4f, %1.4f, %1.4f, 1. }, t0;\n", GrainWeight(j + 1, red) / norm[0],
             GrainWeight(j + 1, green) / norm[1], GrainWeight(j + 1, blue) / norm[2]);
    }
}

void LowLevelShader::EmitFilmGrain(double redGain, double greenGain, double blueGain, double shadowAmount,
                                   double shadowPoint, double highlightAmount, double highlightPoint) {
    // e = (g - 0.5) gain, weakened in shadows and highlights; result = image 2^e.
    Line("TEX t1, tc, texture[1], RECT;\n");
    Line("SUB t2, t0, 0.5;\n");
    Line("MUL t2, t2, { %1.4f, %1.4f, %1.4f, 1. };\n", redGain, greenGain, blueGain);
    if (shadowAmount > 0.0 || highlightAmount > 0.0) Line("DP3 t3, t1, { 0.2126, 0.7152, 0.0722, 0. };\n");
    if (shadowAmount > 0.0) {
        const double b = std::max(0.001, shadowPoint);
        // ws = clamp(1 - a (b - L) / b, 0, 1), acting squared.
        Line("SUB t0, %1.5f, t3;\n", b);
        Line("MAD_SAT t0, t0, %1.5f, 1.0;\n", -shadowAmount / b);
        Line("MUL t2, t2, t0;\n");
        Line("MUL t2, t2, t0;\n");
    }
    if (highlightAmount > 0.0) {
        const double d = std::min(0.999, highlightPoint);
        // wh = clamp(c h^4 + 1 - c, 0, 1), h falling from 1 at the point to 0 at white.
        Line("SUB t0, t3, %1.5f;\n", d);
        Line("MAD_SAT t0, t0, %1.5f, 1.0;\n", -1.0 / (1.0 - d));
        Line("MUL t0, t0, t0;\n");
        Line("MUL t0, t0, t0;\n");
        Line("MAD_SAT t0, t0, %1.5f, %1.5f;\n", highlightAmount, 1.0 - highlightAmount);
        Line("MUL t2, t2, t0;\n");
    }
    // At most 2^64 either way, as on the processor.
    Line("MIN t2, t2, 64.0;\n");
    Line("MAX t2, t2, -64.0;\n");
    Line("EX2 t2.r, t2.r;\n");
    Line("EX2 t2.g, t2.g;\n");
    Line("EX2 t2.b, t2.b;\n");
    Line("MUL t0, t1, t2;\n");
}

namespace {

// min(1, a) (1 - p), the comparison taking a when a is NaN.
double Darkening(double amount, double protection) { return (1.0 < amount ? 1.0 : amount) * (1.0 - protection); }

}  // namespace

void LowLevelShader::EmitDiffusion2(double amount, double curve, double protection, double red, double green,
                                    double blue, double outputGain) {
    // D = O (1 - m (1 - k (1 - B))); result = (a (gain B)^(k + 1) + D) output gain.
    Line("TEX t1, fragment.texcoord, texture[1], RECT;\n");
    Line("SUB t3, 1.0, t0;\n");
    Line("MUL t3, t3, %1.5f;\n", curve);
    Line("SUB t3, 1.0, t3;\n");
    Line("MUL t3, t3, %1.5f;\n", Darkening(amount, protection));
    Line("SUB t3, 1.0, t3;\n");
    Line("MUL t3, t3, t1;\n");
    Line("MUL t0, t0, { %1.5f, %1.5f, %1.5f, 1.0 };\n", red, green, blue);
    Line("MOV t2, %1.5f;\n", curve + 1.0);
    Line("POW t0.x, t0.x, t2.x;\n");
    Line("POW t0.y, t0.y, t2.y;\n");
    Line("POW t0.z, t0.z, t2.z;\n");
    Line("MAD t0, t0, %1.5f, t3;\n", amount);
    if (!(outputGain == 1.0)) Line("MUL t0, t0, %1.5f;\n", outputGain);
}

void LowLevelShader::EmitDiffusion(double /*reserved: callers pass 0*/, double amount, double curve,
                                   double protection, double red, double green, double blue, double outputGain) {
    // G = gain B; D = O (1 - m (1 - k (1 - min(1, G)))); result = (a max(G, 0)^(k + 1) + D) output gain.
    Line("TEX t1, fragment.texcoord, texture[1], RECT;\n");
    Line("MUL t0, t0, { %1.5f, %1.5f, %1.5f, 1.0 };\n", red, green, blue);
    Line("MIN t3, 1.0, t0;\n");
    Line("SUB t3, 1.0, t3;\n");
    Line("MUL t3, t3, %1.5f;\n", curve);
    Line("SUB t3, 1.0, t3;\n");
    Line("MUL t3, t3, %1.5f;\n", Darkening(amount, protection));
    Line("SUB t3, 1.0, t3;\n");
    Line("MUL t3, t3, t1;\n");
    if (!(curve + 1.0 == 1.0)) {
        Line("MOV t2, %1.5f;\n", curve + 1.0);
        Line("MAX t0, t0, 0.0;\n");
        Line("POW t0.x, t0.x, t2.x;\n");
        Line("POW t0.y, t0.y, t2.y;\n");
        Line("POW t0.z, t0.z, t2.z;\n");
    }
    Line("MAD t0, t0, %1.5f, t3;\n", amount);
    if (!(outputGain == 1.0)) Line("MUL t0, t0, %1.5f;\n", outputGain);
}

void LowLevelShader::EmitBilinearSample() {
    // Four texel centres around tc - 0.5, blended by its fraction along x, then along y. Only the
    // fetches are counted.
    Append("SUB t2, tc, 0.5;\n", 0);
    Append("FRC t3, t2;\n", 0);
    Append("FLR t2, t2;\n", 0);
    Append("ADD t2, t2.xyxy, { 0.5, 0.5, 1.5, 1.5 };\n", 0);
    Line("TEX t0, t2, texture[%d], RECT;\n", inputUnit_);
    Line("TEX t1, t2.zyzy, texture[%d], RECT;\n", inputUnit_);
    Append("LRP t0, t3.xxxx, t1, t0;\n", 0);
    Line("TEX t1, t2.xwxw, texture[%d], RECT;\n", inputUnit_);
    Line("TEX t2, t2.zwzw, texture[%d], RECT;\n", inputUnit_);
    Append("LRP t1, t3.xxxx, t2, t1;\n", 0);
    Append("LRP t0, t3.yyyy, t1, t0;\n", 0);
}

namespace {

// Factors below 1 would shrink the channel: they are used as 1 (NaN stays NaN).
double Enlargement(double factor) { return factor < 1.0 ? 1.0 : factor; }

}  // namespace

void LowLevelShader::EmitChannelResample(double cx, double cy, double factor, char channel) {
    const double s = Enlargement(factor);
    Line("TEMP x0, x1, x2, x3;\n");
    // q = c + (tc - c) / s, less half a texel, sampled from the four centres around it.
    Line("SUB t1, tc, { %1.4f, %1.4f, 0., 0. };\n", cx, cy);
    Line("MAD t1, t1, %1.5f, { %1.4f, %1.4f, 0., 0. };\n", 1.0 / s, cx - 0.5, cy - 0.5);
    Line("FRC t2, t1;\n");
    Line("FLR t1, t1;\n");
    Line("ADD t1, t1.xyxy, { 0.5, 0.5, 1.5, 1.5 };\n");
    Line("TEX x0, t1, texture[%d], RECT;\n", inputUnit_);
    Line("MOV t3, t1.zyzy;\n");
    Line("TEX x1, t3, texture[%d], RECT;\n", inputUnit_);
    Line("MOV t3, t1.xwxw;\n");
    Line("TEX x2, t3, texture[%d], RECT;\n", inputUnit_);
    Line("MOV t3, t1.zwzw;\n");
    Line("TEX x3, t3, texture[%d], RECT;\n", inputUnit_);
    Line("LRP x0, t2.xxxx, x1, x0;\n");
    Line("LRP x1, t2.xxxx, x3, x2;\n");
    Line("LRP t0.%c, t2.yyyy, x1, x0;\n", channel);
}

void LowLevelShader::EmitRGBResample(double cx, double cy, double red, double green, double blue) {
    Line("TEMP x0, x1, x2, x3, ix, iy;\n");
    Line("SUB t1, tc, { %1.4f, %1.4f, 0., 0. };\n", cx, cy);
    const std::pair<char, double> channels[3] = {{'r', red}, {'g', green}, {'b', blue}};
    for (const auto& [c, factor] : channels) {
        // Each channel's own position; its fractions are gathered in ix and iy.
        Line("MAD t2, t1, %1.5f, { %1.4f, %1.4f, 0., 0. };\n", 1.0 / Enlargement(factor), cx - 0.5, cy - 0.5);
        Line("FRC t3, t2;\n");
        Line("MOV ix.%c, t3.xxxx;\n", c);
        Line("MOV iy.%c, t3.yyyy;\n", c);
        Line("FLR t2, t2;\n");
        Line("ADD t2, t2.xyxy, { 0.5, 0.5, 1.5, 1.5 };\n");
        Line("TEX x0.%c, t2, texture[%d], RECT;\n", c, inputUnit_);
        Line("MOV t3, t2.zyzy;\n");
        Line("TEX x1.%c, t3, texture[%d], RECT;\n", c, inputUnit_);
        Line("MOV t3, t2.xwxw;\n");
        Line("TEX x2.%c, t3, texture[%d], RECT;\n", c, inputUnit_);
        Line("MOV t3, t2.zwzw;\n");
        Line("TEX x3.%c, t3, texture[%d], RECT;\n", c, inputUnit_);
    }
    // Alpha is the input's: the resampled channels are colour only.
    Line("MOV x0.a, t0.a;\n");
    Line("MOV ix.a, 0.0;\n");
    Line("MOV iy.a, 0.0;\n");
    Line("LRP x0, ix, x1, x0;\n");
    Line("LRP x1, ix, x3, x2;\n");
    Line("LRP t0, iy, x1, x0;\n");
}

void LowLevelShader::EmitHighlightKey(double low, double high, double gain) {
    double w = high - low;
    if (0.001 > w) w = 0.001;
    // k(u) = gain 2u^2 below the band's middle, gain (1 - 2 (1 - u)^2) above, u = (c - low) / w.
    Line("MAD_SAT t1, t0, %1.5f, %1.5f;\n", 1.0 / w, (0.0 - low) / w);
    Line("MUL_SAT t2, t1, 2.0;\n");
    Line("MUL t2, t2, t2;\n");
    Line("MAD_SAT t1, t1, -2.0, 2.0;\n");
    Line("MAD t1, t1, -t1, 1.0;\n");
    Line("ADD t1, t1, t2;\n");
    Line("MUL t1, t1, %1.5f;\n", gain * 0.5);
    Line("MUL t0, t1, t0;\n");
}

void LowLevelShader::EmitPreStreak(double height) {
    const double k = std::floor(height / 3.0);
    // Decimated image below k, black up to H - k, its copy from H - k up.
    Line("SUB t1, tc, %1.1f;\n", k);
    Line("CMP t0, t1.yyyy, t0, 0.0;\n");
    Line("SUB t1, tc, { 0., %1.1f, 0., 0. };\n", height - k);
    Line("TEX t3, t1, texture[%d], RECT;\n", inputUnit_);
    Line("CMP t0, t1.yyyy, t0, t3;\n");
}

void LowLevelShader::EmitStreakResample(double height, double gain, double exponent) {
    // The middle band stretched to full height: y' = 0.3333 y + H / 3, rows blended by y''s fraction.
    Line("MAD t1, tc, { 1.0, 0.3333, 1.0, 1.0 }, { 0., %1.5f, 0., 0. };\n", height / 3.0);
    Line("FRC t2, t1.yyyy;\n");
    Line("TEX t0, t1, texture[0], RECT;\n");
    Line("ADD t1, t1, { 0., 1., 0., 0. };\n");
    Line("TEX t1, t1, texture[0], RECT;\n");
    Line("LRP t0, t2, t1, t0;\n");
    // min(gain max(s, 0.00001)^exponent, 999.999) + the unstreaked frame.
    Line("MAX t0, t0, 0.00001;\n");
    Line("MOV t2, %1.5f;\n", exponent);
    Line("POW t0.x, t0.x, t2.x;\n");
    Line("POW t0.y, t0.y, t2.x;\n");
    Line("POW t0.z, t0.z, t2.x;\n");
    Line("MUL t0, t0, %1.5f;\n", gain);
    Line("MIN t0, t0, 999.999;\n");
    Line("TEX t1, tc, texture[1], RECT;\n");
    Line("ADD t0, t0, t1;\n");
}

void LowLevelShader::EmitMirroredGhost(double width, double height, double keyGain, double ghostGain) {
    // key gain x keyed + ghost gain x keyed turned by 180 degrees about the frame's centre.
    Line("SUB t1, { %1.1f, %1.1f, 0., 0. }, tc;\n", width, height);
    Line("TEX t1, t1, texture[%d], RECT;\n", inputUnit_);
    Line("MUL t1, t1, %1.5f;\n", ghostGain);
    Line("MAD t0, t0, %1.5f, t1;\n", keyGain);
}

void LowLevelShader::EmitNeighbourMinAxis(bool vertical, int32_t radius, int32_t size) {
    // One literal offset a tap: a square of taps in one program runs past the card's constant store
    // long before its instruction limit, so the square is two (or more) of these passes.
    const double last = static_cast<double>(size) - 0.5;
    const char axis = vertical ? 'y' : 'x';
    for (int32_t i = -radius; i <= radius; ++i) {
        if (i == 0) continue;
        const double d = static_cast<double>(i);
        Line("ADD t1, tc, { %1.1f, %1.1f, 0, 0 };\n", vertical ? 0.0 : d, vertical ? d : 0.0);
        // The targets may be larger than the image: past its last texel the read stays on it, as
        // the edge clamp keeps reads below the first on the first.
        if (i > 0) Line("MIN t1.%c, t1.%c, %1.1f;\n", axis, axis, last);
        Line("TEX t1, t1, texture[%d], RECT;\n", inputUnit_);
        Line("MIN t0, t1, t0;\n");
    }
}

void LowLevelShader::EmitFlip(double width, double height) {
    // Texel centre i + 0.5 maps to width - 0.9 - i, inside texel width - 1 - i and off its borders.
    Line("SUB t1, { %1.1f, %1.1f, 0., 0. }, tc;\n", width - 0.4, height - 0.4);
    Line("TEX t0, t1, texture[%d], RECT;\n", inputUnit_);
}
