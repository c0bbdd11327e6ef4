// The builder's conversions between encodings and linear light, its log film encodings and its luma
// emitters. The conversions write t0's colour only ("t0.xyz"): alpha is a matte, not an encoded
// value, and leaves every conversion as it came. Bases of powers and arguments of logarithms are
// clamped first, because the card leaves POW of a negative base and LG2 of zero or less undefined.
#include <algorithm>
#include <cmath>

#include "render/gpu/LowLevelShader.h"

namespace {

// Studio video levels: black at 16 and white at 235 of 255, printed with enough digits for the
// conversions to agree with the processor's to 1e-4.
constexpr const char* kExpandLines = "SUB t0.xyz, t0, 0.0627451;\nMAX t0.xyz, t0, 0.0;\nMUL t0.xyz, t0, 1.1643836;\n";
constexpr const char* kCompressLine = "MAD t0.xyz, t0, 0.8588235, 0.0627451;\n";

// The smallest value a logarithm is taken of: far below any picture value, far above where
// 32-bit floats lose precision.
constexpr const char* kLogFloor = "0.0000000001";

struct Knee {
    double t, k;  // where the curve leaves the identity, and its steepness
};
Knee RollKnee(double r) { return {std::max(0.0, 1.0 - r), 12.0 * (r - 1.0) * (r - 1.0) + 0.5}; }

}  // namespace

void LowLevelShader::EmitGammaClamped(double exponent) {
    if (exponent == 1.0) return;
    Line("MAX t0.xyz, t0, 0.0;\n");
    Line("MOV t1, %1.5f;\n", exponent);
    Line("POW t0.x, t0.x, t1.x;\n");
    Line("POW t0.y, t0.y, t1.x;\n");
    Line("POW t0.z, t0.z, t1.x;\n");
}

void LowLevelShader::EmitGamma(double gamma) {
    if (gamma == 1.0) return;
    Line("MAX t0.xyz, t0, 0.0;\n");
    Line("MOV t1, %1.5f;\n", 1.0 / gamma);
    Line("POW t0.x, t0.x, t1.x;\n");
    Line("POW t0.y, t0.y, t1.x;\n");
    Line("POW t0.z, t0.z, t1.x;\n");
}

void LowLevelShader::EmitChannelOrder(int32_t code) {
    switch (code) {
        case 1: Line("MOV t0, t0.gbar;\n"); break;
        case 2:
        case 4: Line("MOV t0, t0.bgra;\n"); break;
        case 3: Line("MOV t0, t0.argb;\n"); break;
        default: break;
    }
}

void LowLevelShader::EmitInputTransfer(double gamma, double stretchBreak, double stretch, double boostThreshold,
                                       double boost, double rollOn, bool srgb, bool ituRange) {
    // (x - 16/255) 255/219, black clamped at 0, no upper clamp.
    if (ituRange) Append(kExpandLines, 6);
    // x + 3 b s u (1 - u)^2 below the break b, u = x / b: lifts the blacks, meets the identity at 0 and b.
    if (stretch > 0.0 && stretchBreak > 0.0) {
        Line("MUL_SAT t1, t0, %1.5f;\n", 1.0 / stretchBreak);
        Line("SUB t2, 1.0, t1;\n");
        Line("MUL t2, t2, t2;\n");
        Line("MUL t1, t1, t2;\n");
        Line("MAD t1, t1, %1.5f, t0;\n", 3.0 * stretchBreak * stretch);
        Line("SUB t2, t0, %1.5f;\n", stretchBreak);
        Line("CMP t0.xyz, t2, t1, t0;\n");
    }
    if (srgb) {
        // x / 12.92 below 0.04045, else ((x + 0.055) / 1.055)^2.4, with the short constants the
        // processor uses too.
        Line("ADD t1, t0, 0.055;\n");
        Line("MUL t1, t1, 0.94787;\n");
        Line("MAX t1, t1, 0.0;\n");
        Line("MOV t2, 2.4;\n");
        Line("POW t1.x, t1.x, t2.x;\n");
        Line("POW t1.y, t1.y, t2.y;\n");
        Line("POW t1.z, t1.z, t2.z;\n");
        Line("MUL t2, t0, 0.0774;\n");
        Line("SUB t3, t0, 0.04045;\n");
        Line("CMP t0.xyz, t3, t2, t1;\n");
    } else if (gamma != 1.0) {
        // max(x, 0)^g.
        Line("MAX t0.xyz, t0, 0.0;\n");
        Line("MOV t1, %1.5f;\n", gamma);
        Line("POW t0.x, t0.x, t1.x;\n");
        Line("POW t0.y, t0.y, t1.y;\n");
        Line("POW t0.z, t0.z, t1.z;\n");
    }
    if (rollOn > 0.0) {
        // T + (e^(K (x - T)) - 1) / K above T, through EX2 with 1.4427 for 1 / ln 2.
        const Knee n = RollKnee(rollOn);
        Line("SUB t2, t0, %1.5f;\n", n.t);
        Line("MUL t1, t2, %1.5f;\n", 1.4427 * n.k);
        Line("EX2 t1.x, t1.x;\n");
        Line("EX2 t1.y, t1.y;\n");
        Line("EX2 t1.z, t1.z;\n");
        Line("SUB t1, t1, 1.0;\n");
        Line("MAD t1, t1, %1.5f, %1.5f;\n", 1.0 / n.k, n.t);
        Line("CMP t0.xyz, t2, t0, t1;\n");
    }
    if (boost > 0.0) {
        // x (1 + 3 w (1 - D) v^3), v = clamp((x - D) / (1 - D), 0, 1), D = min(threshold, 0.99).
        const double d = std::min(boostThreshold, 0.99);
        Line("MAD_SAT t1, t0, %1.5f, %1.5f;\n", 1.0 / (1.0 - d), -d / (1.0 - d));
        Line("MUL t2, t1, t1;\n");
        Line("MUL t1, t2, t1;\n");
        Line("MAD t1, t1, %1.5f, 1.0;\n", 3.0 * boost * (1.0 - d));
        Line("MUL t0.xyz, t0, t1;\n");
    }
}

void LowLevelShader::EmitOutputTransfer(double gamma, double stretchBreak, double stretch, double rollOff, bool srgb,
                                        bool ituRange) {
    if (rollOff > 0.0) {
        // T + ln(1 + K (x - T)) / K above T; the logarithm's argument is kept at 1 or more.
        const Knee n = RollKnee(rollOff);
        ReserveRoom(16);
        Line("SUB t2, t0, %1.5f;\n", n.t);
        Line("MAX t1, t2, 0.0;\n");
        Line("MAD t1, t1, %1.5f, 1.0;\n", n.k);
        Line("LG2 t1.x, t1.x;\n");
        Line("LG2 t1.y, t1.y;\n");
        Line("LG2 t1.z, t1.z;\n");
        Line("MAD t1, t1, %1.5f, %1.5f;\n", 1.0 / (1.4427 * n.k), n.t);
        Line("CMP t0.xyz, t2, t0, t1;\n");
    }
    if (srgb) {
        // 12.92 x below 0.0031308, else 1.055 x^(1/2.4) - 0.055; the powers of negative values,
        // discarded by the CMP anyway, are taken of 0.
        ReserveRoom(20);
        Line("MAX t1, t0, 0.0;\n");
        Line("MOV t2, 0.41667;\n");
        Line("POW t1.x, t1.x, t2.x;\n");
        Line("POW t1.y, t1.y, t2.y;\n");
        Line("POW t1.z, t1.z, t2.z;\n");
        Line("MUL t1, t1, 1.055;\n");
        Line("SUB t1, t1, 0.055;\n");
        Line("MUL t2, t0, 12.92;\n");
        Line("SUB t3, t0, 0.0031308;\n");
        Line("CMP t0.xyz, t3, t2, t1;\n");
    } else if (gamma != 1.0) {
        // max(x, 0)^(1 / max(g, 0.01)).
        ReserveRoom(10);
        Line("MAX t0.xyz, t0, 0.0;\n");
        Line("MOV t1, %1.5f;\n", 1.0 / std::max(gamma, 0.01));
        Line("POW t0.x, t0.x, t1.x;\n");
        Line("POW t0.y, t0.y, t1.y;\n");
        Line("POW t0.z, t0.z, t1.z;\n");
    }
    if (stretch > 0.0 && stretchBreak > 0.0) {
        // y^2 / (y + 3 b s u (1 - u)^2) below b, u = y / b: the first-order inverse of the input's
        // stretch. The denominator is 0 only where y is, and is replaced by 1 there so black stays
        // 0 instead of 0 / 0.
        ReserveRoom(28);
        Line("MUL_SAT t1, t0, %1.5f;\n", 1.0 / stretchBreak);
        Line("SUB t2, 1.0, t1;\n");
        Line("MUL t2, t2, t2;\n");
        Line("MUL t1, t1, t2;\n");
        Line("MAD t1, t1, %1.5f, t0;\n", 3.0 * stretchBreak * stretch);
        Line("ABS t3, t1;\n");
        Line("CMP t1, -t3, t1, 1.0;\n");
        Line("RCP t1.x, t1.x;\n");
        Line("RCP t1.y, t1.y;\n");
        Line("RCP t1.z, t1.z;\n");
        Line("MUL t1, t1, t0;\n");
        Line("MUL t1, t1, t0;\n");
        Line("SUB t2, t0, %1.5f;\n", stretchBreak);
        Line("CMP t0.xyz, t2, t1, t0;\n");
    }
    // 16/255 + x 219/255, no clamp.
    if (ituRange) Append(kCompressLine, 2);
}

void LowLevelShader::EmitPanalogInput(bool ituRange) {
    ReserveRoom(ituRange ? 18 : 14);
    if (ituRange) {
        // Studio levels stretched to 0..1 and clamped at both ends: the table has no entries outside.
        Line("SUB t0.xyz, t0, 0.0627451;\n");
        Line("MUL_SAT t0.xyz, t0, 1.1643836;\n");
    }
    // Entry floor(1023 v) of the table on unit 2, one lookup per channel; nearest sampling and
    // edge clamping keep every coordinate inside it.
    Line("MUL t1, t0, { 1023., 1023., 1023., 0. };\n");
    Line("MOV t2, t1.xwww;\n");
    Line("TEX t0.r, t2, texture[2], RECT;\n");
    Line("MOV t2, t1.ywww;\n");
    Line("TEX t0.g, t2, texture[2], RECT;\n");
    Line("MOV t2, t1.zwww;\n");
    Line("TEX t0.b, t2, texture[2], RECT;\n");
}

void LowLevelShader::EmitCineonInput(double gammaRed, double gammaGreen, double gammaBlue, double lad,
                                     double middleGray) {
    // M 10^((1023 v - L) 0.002 / g) per channel. The density scales carry nine decimals: with four
    // (0.0033 for 0.002 / 0.6) the top code values were off by several percent.
    const double scale[3] = {0.002 / std::max(gammaRed, 0.001), 0.002 / std::max(gammaGreen, 0.001),
                             0.002 / std::max(gammaBlue, 0.001)};
    Line("MAD t0.xyz, t0, { %1.4f, %1.4f, %1.4f, 1. }, { %1.4f, %1.4f, %1.4f, 0. };\n", 1023.0, 1023.0, 1023.0, -lad,
         -lad, -lad);
    Line("MUL t0.xyz, t0, { %1.9f, %1.9f, %1.9f, 1. };\n", scale[0], scale[1], scale[2]);
    Line("MOV t1, 10.0;\n");
    Line("POW t0.r, t1.r, t0.r;\n");
    Line("POW t0.g, t1.r, t0.g;\n");
    Line("POW t0.b, t1.r, t0.b;\n");
    Line("MUL t0.xyz, t0, %1.5f;\n", std::max(middleGray, 0.0001));
}

void LowLevelShader::EmitCineonOutput(double gammaRed, double gammaGreen, double gammaBlue, double lad,
                                      double middleGray) {
    // (log10(x / M) g / 0.002 + L) / 1023 per channel; 1/1023 carries nine decimals, as 0.00098 put
    // code 1023 at 1.0025.
    Line("MAX t1, t0, %s;\n", kLogFloor);
    Line("LG2 t0.r, t1.r;\n");
    Line("LG2 t0.g, t1.g;\n");
    Line("LG2 t0.b, t1.b;\n");
    Line("MAD t0.xyz, t0, %1.5f, %1.5f;\n", 1.0 / std::log2(10.0), -std::log10(std::max(middleGray, 0.0001)));
    Line("MAD t0.xyz, t0, { %1.4f, %1.4f, %1.4f, 1. }, { %1.4f, %1.4f, %1.4f, 0. };\n",
         std::max(gammaRed, 0.001) / 0.002, std::max(gammaGreen, 0.001) / 0.002, std::max(gammaBlue, 0.001) / 0.002,
         lad, lad, lad);
    Line("MUL t0.xyz, t0, %1.9f;\n", 1.0 / 1023.0);
}

void LowLevelShader::EmitDot3(int32_t dst, int32_t src, double wr, double wg, double wb) {
    Line("DP3 t%d, t%d, { %1.4f, %1.4f, %1.4f, 0.0 };\n", dst, src, wr, wg, wb);
}

void LowLevelShader::EmitSaturationMix(int32_t dst, int32_t colour, int32_t luma, double amount, double wr, double wg,
                                       double wb) {
    Line("DP3 t%d, t%d, { %1.4f, %1.4f, %1.4f, 0.0 };\n", luma, colour, wr, wg, wb);
    // Alpha is mixed too, as the processor's saturation does.
    Line("LRP t%d, %1.5f, t%d, t%d;\n", dst, amount, colour, luma);
    Line("MAX t0, t0, 0.0;\n");
}
