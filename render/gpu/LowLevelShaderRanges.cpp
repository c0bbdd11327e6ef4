// Tone-range programs (three-way corrector, range ramps, desaturate range) and the image maximum.
#include "render/gpu/LowLevelShader.h"

#include <string>

namespace {

// Thresholds are kept off zero; a NaN one stays NaN and is printed.
double Floored(double v) { return v < 0.0001 ? 0.0001 : v; }

struct RangeFactors {
    double k1, k2, k3, k4;
};

RangeFactors Factors(double a, double b, double c) {
    return {b > 0.0 ? 1.0 / b : 1.0, b - 1.0 < 0.0 ? 1.0 / (b - 1.0) : -1.0, a > 0.0 ? 1.0 / a : 1.0,
            1.0 - c > 0.0 ? 1.0 / (1.0 - c) : 1.0};
}

}  // namespace

// Y into t1, t3 = (shadow, midtone, highlight weight) for the thresholds as given.
void LowLevelShader::RangePrologue(double a, double b, double c) {
    const RangeFactors f = Factors(a, b, c);
    Append("DP3 t1, t0, { 0.2126, 0.7152, 0.0722, 0.0 };\n", 2);
    Append("SUB t3, t1, { 0.0, 1.0, 0.0, 0.0 };\n", 2);
    Line("MUL_SAT t3, t3, { %1.5f, %1.5f, 1.0, 1.0 };\n", f.k1, f.k2);
    Line("SUB t2, t1, %1.5f;\n", b);
    // Midtone weight: clamp(Y / B) below B, clamp((1 - Y) / (1 - B)) from B on.
    Append("CMP t3.y, t2, t3.xxxx, t3.yyyy;\n", 2);
    Line("SUB t2, %1.5f, t1;\n", a);
    Line("SUB t2.z, t1, %1.5f;\n", c);
    Line("MUL_SAT t3.xz, t2, { %1.5f, 1.0, %1.5f, 1.0 };\n", f.k3, f.k4);
}

void LowLevelShader::EmitThreeWayCC(double shadowEnd, double midCentre, double highStart, double shadowR,
                                    double shadowG, double shadowB, double midR, double midG, double midB,
                                    double highR, double highG, double highB, double amount) {
    const double a = Floored(shadowEnd), b = Floored(midCentre), c = Floored(highStart);
    RangePrologue(a, b, c);
    // c1 = lerp(c, c gS, wS); c2 = lerp(c1, c1 gM, wM); c3 = lerp(c2, c2 gH, wH).
    Line("MUL t1, t0, { %1.5f, %1.5f, %1.5f, 1.0 };\n", shadowR, shadowG, shadowB);
    Append("LRP t1, t3.xxxx, t1, t0;\n", 2);
    Line("MUL t2, t1, { %1.5f, %1.5f, %1.5f, 1.0 };\n", midR, midG, midB);
    Append("LRP t1, t3.yyyy, t2, t1;\n", 2);
    Line("MUL t2, t1, { %1.5f, %1.5f, %1.5f, 1.0 };\n", highR, highG, highB);
    if (amount < 1.0) {
        Append("LRP t1, t3.zzzz, t2, t1;\n", 2);
        Line("LRP t0, %1.5f, t1, t0;\n", amount);
    } else {
        Append("LRP t0, t3.zzzz, t2, t1;\n", 2);
    }
}

void LowLevelShader::EmitRampBelow(double threshold) {
    const double x = Floored(threshold);
    Line("SUB t0, %1.5f, t0;\n", x);
    Line("MUL_SAT t0, t0, %1.5f;\n", 1.0 / x);
}

void LowLevelShader::EmitRampAbove(double threshold) {
    // The divisor is the threshold itself: the weight reaches 1 at twice the threshold.
    const double x = Floored(threshold);
    Line("SUB t0, t0, %1.5f;\n", x);
    Line("MUL_SAT t0, t0, %1.5f;\n", 1.0 / x);
}

void LowLevelShader::EmitRampBand(double centre) {
    const double x = Floored(centre);
    const RangeFactors f = Factors(1.0, x, 0.0);
    Append("SUB t1, t0, { 0.0, 1.0, 0.0, 0.0 };\n", 2);
    Line("MUL_SAT t1, t1, { %1.5f, %1.5f, 1.0, 1.0 };\n", f.k1, f.k2);
    Line("SUB t0, t0, %1.5f;\n", x);
    Append("CMP t0, t0, t1.xxxx, t1.yyyy;\n", 2);
}

void LowLevelShader::EmitDesaturateRange(double shadowEnd, double midCentre, double highStart,
                                         std::span<const double, 16> shadow, std::span<const double, 16> midtone,
                                         std::span<const double, 16> highlight) {
    // The thresholds are used as given, without the corrector's floor.
    RangePrologue(shadowEnd, midCentre, highStart);
    const std::span<const double, 16> matrices[3] = {shadow, midtone, highlight};
    static constexpr const char* kBlend[3] = {"LRP t0, t3.xxxx, t1, t0;\n", "LRP t0, t3.yyyy, t1, t0;\n",
                                              "LRP t0, t3.zzzz, t1, t0;\n"};
    static constexpr char kLetters[3] = {'x', 'y', 'z'};
    for (int r = 0; r < 3; ++r) {
        const std::span<const double, 16> m = matrices[r];
        // Only t2.xyz is written: t2.w keeps the prologue's value, which the blend also reaches alpha with.
        for (int k = 0; k < 3; ++k)
            Line("DPH t%d.%c, t%d, { %1.5f, %1.5f, %1.5f, %1.5f };\n", 2, kLetters[k], 0, m[k], m[4 + k], m[8 + k],
                 m[12 + k]);
        Line("MOV t%d, t%d;\n", 1, 2);
        Append(kBlend[r], 2);
    }
}

void LowLevelShader::EmitMaxReduce(double width, double height) {
    // Output texel (i, j) reads texels 4i..4i+3 by 4j..4j+3. Every tap is clamped to the last texel
    // centre of the level: a target larger than the image holds stale texels beyond it, which must
    // never count toward the maximum.
    const int unit = static_cast<int>(inputUnit_);
    Append("ADD t1, tc, -0.4;\n", 2);
    Append("MAD t1, t1.xyxy, 4.0, { 0., 0., 1., 0. };\n", 2);
    Append("ADD t2, t1, { 2., 0., 2., 0. };\n", 2);
    Append("MOV t0, 0.0;\n", 2);
    line_.clear();
    ProgramText::Append(line_, "{ %1.1f, %1.1f, %1.1f, %1.1f }", width - 0.5, height - 0.5, width - 0.5, height - 0.5);
    const std::string last = line_;
    for (int row = 0; row < 4; ++row) {
        Line("MIN t3, t1, %s;\n", last.c_str());
        Line("TEX t3, t3, texture[%d], RECT;\n", unit);
        Append("MAX t0, t0, t3;\n", 2);
        Line("MIN t3, t1.zwzw, %s;\n", last.c_str());
        Line("TEX t3, t3, texture[%d], RECT;\n", unit);
        Append("MAX t0, t0, t3;\n", 2);
        Line("MIN t3, t2, %s;\n", last.c_str());
        Line("TEX t3, t3, texture[%d], RECT;\n", unit);
        Append("MAX t0, t0, t3;\n", 2);
        Line("MIN t3, t2.zwzw, %s;\n", last.c_str());
        Line("TEX t3, t3, texture[%d], RECT;\n", unit);
        Append("MAX t0, t0, t3;\n", 2);
        if (row < 3) {
            Append("ADD t1, t1, { 0., 1., 0., 1. };\n", 2);
            Append("ADD t2, t2, { 0., 1., 0., 1. };\n", 2);
        }
    }
}

void LowLevelShader::EmitAutoShoulder(double amount) {
    if (temps_ < 5) {
        Append("TEMP t4;\n", 2);
        temps_ = 5;
    }
    const int unit = static_cast<int>(inputUnit_);
    // e = clamp(max(R, G, B) - 1, 0.001, 1) from texel (0, 0); knee k = 1 - e.
    Append("MOV t1, 0.0;\n", 2);
    Line("TEX t1, t1, texture[%d], RECT;\n", unit);
    Append("MAX t2, t1.rrrr, t1.gggg;\n", 2);
    Append("MAX t1, t2, t1.bbbb;\n", 2);
    Append("SUB_SAT t1, t1, 1.0;\n", 2);
    Append("MAX t1, t1, 0.001;\n", 2);
    Append("SUB t2, 1.0, t1;\n", 2);
    Append("RCP t3, t1.x;\n", 2);
    // u = (x - k) / e; c = u below 0.5, 1 - 2^(-2u) from it on; x' = max(k + e lerp(u, c, amount), 0).
    Append("TEX t0, tc, texture[1], RECT;\n", 2);
    Append("SUB t0, t0, t2;\n", 2);
    Append("MUL t0, t0, t3;\n", 2);
    Append("ADD t3, t0, t0;\n", 2);
    Append("EX2 t3.r, -t3.r;\n", 2);
    Append("EX2 t3.g, -t3.g;\n", 2);
    Append("EX2 t3.b, -t3.b;\n", 2);
    Append("SUB t3, 1.0, t3;\n", 2);
    Append("SUB t4, t0, 0.5;\n", 2);
    Append("CMP t3, t4, t0, t3;\n", 2);
    Line("MOV t4, %1.5f;\n", amount);
    Append("LRP t0, t4, t3, t0;\n", 2);
    Append("MUL t0, t0, t1;\n", 2);
    Append("ADD t0, t0, t2;\n", 2);
    Append("MAX t0, t0, 0.0;\n", 2);
}
