// Single-tool tone and colour programs, the temporaries and the HSL conversions.
#include "render/gpu/LowLevelShader.h"

#include <algorithm>
#include <cmath>

void LowLevelShader::NewTemp() {
    Line("TEMP t%d;\n", static_cast<int>(temps_));
    ++temps_;
}

void LowLevelShader::EmitRGBToHSL() {
    while (temps_ < 5) NewTemp();
    static constexpr const char* kLines[] = {
        "MIN t1, t0.xxxx, t0.yyyy;\n",
        "MIN t1, t1, t0.zzzz;\n",
        "MAX t2, t0.xxxx, t0.yyyy;\n",
        "MAX t1.w, t2, t0.zzzz;\n",
        "ADD t2, t1.xxxx, t1.wwww;\n",
        "MUL_SAT t1.z, t2, 0.5;\n",
        "RCP t3, t2.x;\n",
        "SUB t2, t1.wwww, t1.xxxx;\n",
        "MUL_SAT t3, t2, t3;\n",
        "SUB t3.y, 2.0, t1.wwww;\n",
        "SUB_SAT t3.y, t3.yyyy, t1.xxxx;\n",
        "RCP t3.y, t3.y;\n",
        "MUL_SAT t3.y, t2, t3.yyyy;\n",
        "SUB t3.z, t1.zzzz, 0.50;\n",
        // Saturation: d / (M + m) below lightness 0.5, d / (2 - M - m) from it on.
        "CMP t1.y, t3.zzzz, t3.xxxx, t3.yyyy;\n",
        "MUL t2, t2, 6.0;\n",
        "RCP t2, t2.x;\n",
        "SUB t3, t1.wwww, t0;\n",
        "MUL t3, t3, t2;\n",
        "ADD t2, { .16666, 0.5, .83333, 0. }, t3;\n",
        "SUB t3, { .16666, 0.5, .83333, 0. }, t3.gbrr;\n",
        "SUB t4, t0, t0.gbra;\n",
        // One hue candidate per channel that can be the minimum.
        "CMP t4, t4, t2, t3;\n",
        "SUB t2, t1.x, t0.b;\n",
        "CMP t0.w, t2, t4.y, t4.x;\n",
        "SUB t2, t1.x, t0.g;\n",
        "CMP_SAT t0.x, t2, t0.w, t4.z;\n",
        "MOV t0.yz, t1;\n",
        // Greys: the reciprocals of zero above are overridden with hue and saturation 0.
        "SUB t2, t1.xxxx, t1.wwww;\n",
        "CMP t0.xy, t2, t0, 0.0;\n",
    };
    for (const char* line : kLines) Append(line, 2);
}

void LowLevelShader::EmitHSLToRGB() {
    static constexpr const char* kLines[] = {
        "MUL t1, t0.zzzz, t0.yyyy;\n",
        "ADD t2, t1, t0.zzzz;\n",
        "ADD t3, t0.zzzz, t0.yyyy;\n",
        "SUB t3, t3, t1;\n",
        "SUB t1, t0.zzzz, 0.5;\n",
        // q = L (1 + S) below 0.5, L + S - L S from it on; p = 2 L - q.
        "CMP t1, t1, t2, t3;\n",
        "MUL t2, t0.zzzz, 2.0;\n",
        "SUB t1.y, t2, t1;\n",
        "SUB t1.z, t1.xxxx, t1.yyyy;\n",
        "MUL t3, t0.xxxx, 6.0;\n",
        // Six sectors of 6H; each CMP replaces t0, so the last one reached wins.
        "MOV t0, t1.xxyy;\n",
        "MAD t0.g, t3, t1.zzzz, t1.yyyy;\n",
        "MOV t2, t1.xxyy;\n",
        "SUB t2.w, 2.0, t3;\n",
        "MAD t2.r, t2.w, t1.zzzz, t1.yyyy;\n",
        "SUB t3, t3, 1.0;\n",
        "CMP t0, t3, t0, t2;\n",
        "MOV t2, t1.yxxx;\n",
        "SUB t3, t3, 1.0;\n",
        "MAD t2.b, t3, t1.zzzz, t1.yyyy;\n",
        "CMP t0, t3, t0, t2;\n",
        "MOV t2, t1.yxxx;\n",
        "SUB t2.w, 2.0, t3;\n",
        "MAD t2.g, t2.w, t1.zzzz, t1.yyyy;\n",
        "SUB t3, t3, 1.0;\n",
        "CMP t0, t3, t0, t2;\n",
        "MOV t2, t1.yyxx;\n",
        "SUB t3, t3, 1.0;\n",
        "MAD t2.r, t3, t1.zzzz, t1.yyyy;\n",
        "CMP t0, t3, t0, t2;\n",
        "MOV t2, t1.xyyy;\n",
        "SUB t2.w, 2.0, t3;\n",
        "MAD t2.b, t2.w, t1.zzzz, t1.yyyy;\n",
        "SUB t3, t3, 1.0;\n",
        "CMP t0, t3, t0, t2;\n",
    };
    for (const char* line : kLines) Append(line, 2);
}

void LowLevelShader::EmitLightness() {
    Append("MIN t1, t0.xxxx, t0.yyyy;\n", 2);
    Append("MIN t1, t1, t0.zzzz;\n", 2);
    Append("MAX t2, t0.xxxx, t0.yyyy;\n", 2);
    Append("MAX t2, t2, t0.zzzz;\n", 2);
    Append("ADD t2, t1, t2;\n", 2);
    Append("MUL_SAT t0, t2, 0.5;\n", 2);
}

void LowLevelShader::EmitPolarizer(double tint, double strength) {
    // t1 = (0, 4 tint g^2, 4 (1 - tint) b^2, 0): the swizzles name alpha, which is 0, for red.
    Append("MUL t1, t0, t0;\n", 2);
    Append("MUL t1, t1, { 4.0, 4.0, 4.0, 0.0 };\n", 2);
    Line("LRP t1, %1.5f, t1.agaa, t1.aaba;\n", tint);
    Line("LRP t0, %1.5f, t1, t0;\n", strength);
}

void LowLevelShader::EmitPerceptualLift(double gamma, double liftRed, double liftGreen, double liftBlue) {
    // c' = (max(c, 1e-6)^(1/gamma) + lift)^gamma, the bases kept positive; c itself from
    // c = 2^(100 gamma) on, where no lift moves the first power and it soon overflows.
    const double big = std::exp2(100.0 * gamma);
    const bool keepBig = big < 3.0e38;
    if (keepBig) {
        Line("SUB t2, t0, %1.5f;\n", big);
        Append("MOV t3, t0;\n", 2);
    }
    Line("MOV t1, { %1.5f, %1.5f, 0.0, 0.0 };\n", 1.0 / gamma, gamma);
    Append("MAX t0, t0, 0.000001;\n", 2);
    Append("POW t0.x, t0.x, t1.x;\n", 2);
    Append("POW t0.y, t0.y, t1.x;\n", 2);
    Append("POW t0.z, t0.z, t1.x;\n", 2);
    Line("ADD t0, t0, { %1.5f, %1.5f, %1.5f, 0.0 };\n", liftRed, liftGreen, liftBlue);
    Append("MAX t0, t0, 0.000001;\n", 2);
    Append("POW t0.x, t0.x, t1.y;\n", 2);
    Append("POW t0.y, t0.y, t1.y;\n", 2);
    Append("POW t0.z, t0.z, t1.y;\n", 2);
    if (keepBig) Append("CMP t0.xyz, t2, t0, t3;\n", 2);
}

void LowLevelShader::EmitShoulder(double rolloffStart, double brightest, double amount) {
    // A range not above 0.001 (also a NaN one) would divide by nothing.
    double range = brightest - rolloffStart;
    if (!(range >= 0.001)) range = 0.001;
    // t = (x - lo) / range; c = t below 0, t / (1 + t) from 0 on; x' = lo + range lerp(t, c, amount).
    Line("SUB t0, t0, %1.5f;\n", rolloffStart);
    Line("MUL t0, t0, %1.5f;\n", 1.0 / range);
    Append("ADD t1, t0, 1.0;\n", 2);
    Append("RCP t1.x, t1.x;\n", 2);
    Append("RCP t1.y, t1.y;\n", 2);
    Append("RCP t1.z, t1.z;\n", 2);
    Append("MUL t1, t0, t1;\n", 2);
    Append("CMP t1, t0, t0, t1;\n", 2);
    Line("MOV t2, %1.5f;\n", amount);
    Append("LRP t0, t2, t1, t0;\n", 2);
    Line("MAD t0, t0, %1.5f, %1.5f;\n", range, rolloffStart);
    Append("MAX t0, t0, 0.000001;\n", 2);
}

void LowLevelShader::EmitFillLight(double range, double strength, double red, double green, double blue) {
    // w = max(0, 1 - c / range)^2 per channel; c' = c (1 + w (strength colour - 1)).
    Line("MUL t1, t0, %1.5f;\n", 1.0 / std::max(range, 0.001));
    Append("SUB t1, 1.0, t1;\n", 2);
    Append("MAX t1, t1, 0.0;\n", 2);
    Append("MUL t1, t1, t1;\n", 2);
    Line("MAD t1, t1, { %1.4f, %1.4f, %1.4f, 1. }, 1.0;\n", strength * red - 1.0, strength * green - 1.0,
         strength * blue - 1.0);
    Append("MUL t0, t0, t1;\n", 2);
}

void LowLevelShader::EmitThreeStripProcess(double contrast) {
    const double e = contrast > 0.0 ? 1.0 / (1.0 + contrast) : 1.0 - contrast;
    // r = max((min + max) / 2 / 0.18, 0.05); every component times r^(e - 1).
    Append("MIN t1, t0.rrrr, t0.gggg;\n", 2);
    Append("MIN t1, t1, t0.bbbb;\n", 2);
    Append("MAX t2, t0.rrrr, t0.gggg;\n", 2);
    Append("MAX t2, t2, t0.bbbb;\n", 2);
    Append("ADD t1, t1, t2;\n", 2);
    Line("MUL t1, t1, %1.5f;\n", 25.0 / 9.0);
    Append("MAX t1, t1, 0.05;\n", 2);
    // r^e kept below 2^100, so that no colour times r^(e - 1) is infinite (nor black NaN).
    if (e > 1.0) Line("MIN t1, t1, %1.5f;\n", std::exp2(100.0 / e));
    Line("MOV t3, %1.6f;\n", e);
    Append("POW t2, t1.x, t3.x;\n", 2);
    Append("RCP t1, t1.x;\n", 2);
    Append("MUL t1, t2, t1;\n", 2);
    Append("MUL t0, t1, t0;\n", 2);
}

void LowLevelShader::EmitLGG2(double gammaRed, double gammaGreen, double gammaBlue) {
    Append("MAX t0, t0, 0.000001;\n", 2);
    const double gammas[3] = {gammaRed, gammaGreen, gammaBlue};
    static constexpr const char* kChannel[3] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        const char* c = kChannel[i];
        const double g = gammas[i];
        if (g > 1.0) {
            // Below 1 the mean of c^(1/g) and 1 - (1 - c)^g; from 1 on 1 + (c^(1/g) - 1) / g.
            Line("MOV t1, %1.5f;\n", 1.0 / g);
            Line("POW t1.%s, t0.%s, t1.%s;\n", c, c, c);
            Line("MOV t2, %1.5f;\n", g);
            Line("SUB t3, 1.0, t0.%s;\n", c);
            Line("POW t3.%s, t3.%s, t2.%s;\n", c, c, c);
            Append("SUB t3, 1.0, t3;\n", 2);
            Line("ADD t3.%s, t1.%s, t3.%s;\n", c, c, c);
            Line("MUL t3.%s, t3.%s, 0.5;\n", c, c);
            Line("SUB t1.%s, t1.%s, 1.0;\n", c, c);
            Line("MAD t1.%s, t1.%s, %1.5f, 1.0;\n", c, c, 1.0 / g);
            Line("SUB t2, t0.%s, 1.0;\n", c);
            Line("CMP t0.%s, t2, t3.%s, t1.%s;\n", c, c, c);
        } else if (g < 1.0) {
            // The mean curve up to k, crossfading to c^(1/g) between k and 1, c^(1/g) from 1 on.
            const double gc = std::max(g, 0.001);
            const double k = 0.9 * (1.0 - gc);
            Line("MOV t1, %1.5f;\n", 1.0 / gc);
            Line("POW t1.%s, t0.%s, t1.%s;\n", c, c, c);
            Line("MOV t2, %1.5f;\n", gc);
            Line("SUB t3, 1.0, t0.%s;\n", c);
            Line("POW t3.%s, t3.%s, t2.%s;\n", c, c, c);
            Append("SUB t3, 1.0, t3;\n", 2);
            Line("ADD t3.%s, t1.%s, t3.%s;\n", c, c, c);
            Line("MUL t3.%s, t3.%s, 0.5;\n", c, c);
            Append("SUB t2, t0, 1.0;\n", 2);
            Line("MUL_SAT t2, t2, %1.5f;\n", -1.0 / (1.0 - k));
            Line("MUL t3.%s, t3, t2;\n", c);
            Line("SUB t2, t0, %1.5f;\n", k);
            Line("MUL_SAT t2, t2, %1.5f;\n", 1.0 / (1.0 - k));
            Line("MUL t2.%s, t2.%s, t1.%s;\n", c, c, c);
            Line("ADD t3.%s, t3.%s, t2.%s;\n", c, c, c);
            Line("SUB t2, t0.%s, 1.0;\n", c);
            Line("CMP t0.%s, t2, t3.%s, t1.%s;\n", c, c, c);
        }
    }
}
