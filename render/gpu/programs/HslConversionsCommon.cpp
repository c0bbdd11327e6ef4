// The temporaries beyond t0..t3, the HSL conversions on t0 and the LGG2 gamma curve.
#include <algorithm>
#include <cmath>

#include "render/gpu/LowLevelShader.h"

namespace {

// Converts t0 from RGB to hue, saturation and lightness in x, y and z. t1.x holds the smallest
// channel and t1.w the largest, and lightness is half their sum. Saturation is the spread divided
// by the sum when lightness is below 0.5, otherwise the spread divided by 2 minus the sum. For
// example (1, 0.5, 0) gives lightness 0.5 and saturation 1.
constexpr const char* kRgbToHsl =
    "MIN t1, t0.xxxx, t0.yyyy;\n"
    "MIN t1, t1, t0.zzzz;\n"
    "MAX t2, t0.xxxx, t0.yyyy;\n"
    "MAX t1.w, t2, t0.zzzz;\n"
    "ADD t2, t1.xxxx, t1.wwww;\n"
    "MUL_SAT t1.z, t2, 0.5;\n"
    "RCP t3, t2.x;\n"
    "SUB t2, t1.wwww, t1.xxxx;\n"
    "MUL_SAT t3, t2, t3;\n"
    "SUB t3.y, 2.0, t1.wwww;\n"
    "SUB_SAT t3.y, t3.yyyy, t1.xxxx;\n"
    "RCP t3.y, t3.y;\n"
    "MUL_SAT t3.y, t2, t3.yyyy;\n"
    "SUB t3.z, t1.zzzz, 0.50;\n"
    "CMP t1.y, t3.zzzz, t3.xxxx, t3.yyyy;\n"
    "MUL t2, t2, 6.0;\n"
    "RCP t2, t2.x;\n"
    "SUB t3, t1.wwww, t0;\n"
    "MUL t3, t3, t2;\n"
    "ADD t2, { .16666, 0.5, .83333, 0. }, t3;\n"
    "SUB t3, { .16666, 0.5, .83333, 0. }, t3.gbrr;\n"
    "SUB t4, t0, t0.gbra;\n"
    "CMP t4, t4, t2, t3;\n"
    "SUB t2, t1.x, t0.b;\n"
    "CMP t0.w, t2, t4.y, t4.x;\n"
    "SUB t2, t1.x, t0.g;\n"
    "CMP_SAT t0.x, t2, t0.w, t4.z;\n"
    "MOV t0.yz, t1;\n"
    "SUB t2, t1.xxxx, t1.wwww;\n"
    // Greys: the reciprocals of zero above are overridden here.
    "CMP t0.xy, t2, t0, 0.0;\n";
constexpr int32_t kRgbToHslLines = 30;

// Six sectors; each CMP replaces the whole colour, so the last sector reached wins.
constexpr const char* kHslToRgb =
    "MUL t1, t0.zzzz, t0.yyyy;\n"
    "ADD t2, t1, t0.zzzz;\n"
    "ADD t3, t0.zzzz, t0.yyyy;\n"
    "SUB t3, t3, t1;\n"
    "SUB t1, t0.zzzz, 0.5;\n"
    "CMP t1, t1, t2, t3;\n"
    "MUL t2, t0.zzzz, 2.0;\n"
    "SUB t1.y, t2, t1;\n"
    "SUB t1.z, t1.xxxx, t1.yyyy;\n"
    "MUL t3, t0.xxxx, 6.0;\n"
    "MOV t0, t1.xxyy;\n"
    "MAD t0.g, t3, t1.zzzz, t1.yyyy;\n"
    "MOV t2, t1.xxyy;\n"
    "SUB t2.w, 2.0, t3;\n"
    "MAD t2.r, t2.w, t1.zzzz, t1.yyyy;\n"
    "SUB t3, t3, 1.0;\n"
    "CMP t0, t3, t0, t2;\n"
    "MOV t2, t1.yxxx;\n"
    "SUB t3, t3, 1.0;\n"
    "MAD t2.b, t3, t1.zzzz, t1.yyyy;\n"
    "CMP t0, t3, t0, t2;\n"
    "MOV t2, t1.yxxx;\n"
    "SUB t2.w, 2.0, t3;\n"
    "MAD t2.g, t2.w, t1.zzzz, t1.yyyy;\n"
    "SUB t3, t3, 1.0;\n"
    "CMP t0, t3, t0, t2;\n"
    "MOV t2, t1.yyxx;\n"
    "SUB t3, t3, 1.0;\n"
    "MAD t2.r, t3, t1.zzzz, t1.yyyy;\n"
    "CMP t0, t3, t0, t2;\n"
    "MOV t2, t1.xyyy;\n"
    "SUB t2.w, 2.0, t3;\n"
    "MAD t2.b, t2.w, t1.zzzz, t1.yyyy;\n"
    "SUB t3, t3, 1.0;\n"
    "CMP t0, t3, t0, t2;\n";
constexpr int32_t kHslToRgbLines = 35;

// Sets all four channels of t0 to half the sum of its smallest and largest colour channels,
// saturated, so (0.2, 0.6, 1.0) gives 0.6.
constexpr const char* kLightness =
    "MIN t1, t0.xxxx, t0.yyyy;\n"
    "MIN t1, t1, t0.zzzz;\n"
    "MAX t2, t0.xxxx, t0.yyyy;\n"
    "MAX t2, t2, t0.zzzz;\n"
    "ADD t2, t1, t2;\n"
    "MUL_SAT t0, t2, 0.5;\n";
constexpr int32_t kLightnessLines = 6;

}  // namespace

// Declares the temporary numbered by temps_ and counts it, so callers loop on temps_ until they
// reach the number they need.
void LowLevelShader::NewTemp() {
    Line("TEMP t%d;\n", static_cast<int>(temps_));
    ++temps_;
}

// The conversion writes t4, so t0..t4 are declared first. The HSL-to-RGB and lightness blocks use
// only t0..t3 and declare nothing.
void LowLevelShader::EmitRGBToHSL() {
    while (temps_ < 5) NewTemp();
    Append(kRgbToHsl, 2 * kRgbToHslLines);
}

void LowLevelShader::EmitHSLToRGB() { Append(kHslToRgb, 2 * kHslToRgbLines); }

void LowLevelShader::EmitLightness() { Append(kLightness, 2 * kLightnessLines); }

// Applies a soft gamma to each channel of t0. A gamma of exactly 1 emits nothing for its channel,
// and so does NaN, which fails both tests.
void LowLevelShader::EmitLGG2(double gammaRed, double gammaGreen, double gammaBlue) {
    // Keeps the base of the power of x positive.
    Line("MAX t0, t0, 0.000001;\n");
    const double gammas[3] = {gammaRed, gammaGreen, gammaBlue};
    const char* const channels[3] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        const char* c = channels[i];
        const double g = gammas[i];
        // Below 1 the curve averages x^(1/g) and 1 - (1 - x)^g. With g = 2 and x = 0.25 that is
        // (0.5 + 0.4375) / 2 = 0.46875.
        if (g > 1.0) {
            Line("MOV t1, %1.5f;\n", 1.0 / g);
            Line("POW t1.%s, t0.%s, t1.%s;\n", c, c, c);
            Line("MOV t2, %1.5f;\n", g);
            Line("SUB t3, 1.0, t0.%s;\n", c);
            Line("POW t3.%s, t3.%s, t2.%s;\n", c, c, c);
            Line("SUB t3, 1.0, t3;\n");
            Line("ADD t3.%s, t1.%s, t3.%s;\n", c, c, c);
            Line("MUL t3.%s, t3.%s, 0.5;\n", c, c);
            Line("SUB t1.%s, t1.%s, 1.0;\n", c, c);
            Line("MAD t1.%s, t1.%s, %1.5f, 1.0;\n", c, c, 1.0 / g);
            Line("SUB t2, t0.%s, 1.0;\n", c);
            Line("CMP t0.%s, t2, t3.%s, t1.%s;\n", c, c, c);
        } else if (g < 1.0) {
            // Gamma is floored at 0.001 and the crossfade starts at k, so g = 0.5 gives k = 0.45.
            const double gc = std::max(g, 0.001), k = 0.9 * (1.0 - gc);
            Line("MOV t1, %1.5f;\n", 1.0 / gc);
            Line("POW t1.%s, t0.%s, t1.%s;\n", c, c, c);
            Line("MOV t2, %1.5f;\n", gc);
            Line("SUB t3, 1.0, t0.%s;\n", c);
            Line("POW t3.%s, t3.%s, t2.%s;\n", c, c, c);
            Line("SUB t3, 1.0, t3;\n");
            Line("ADD t3.%s, t1.%s, t3.%s;\n", c, c, c);
            Line("MUL t3.%s, t3.%s, 0.5;\n", c, c);
            // The average up to k, crossfading to the power curve so that it meets 1 with its slope.
            Line("SUB t2, t0, 1.0;\n");
            // Between k and 1 the two weights sum to 1; with k = 0.45 and x = 0.725 each is 0.5.
            // Below k the average keeps weight 1 and the power gets 0.
            Line("MUL_SAT t2, t2, %1.5f;\n", -1.0 / (1.0 - k));
            Line("MUL t3.%s, t3, t2;\n", c);
            Line("SUB t2, t0, %1.5f;\n", k);
            Line("MUL_SAT t2, t2, %1.5f;\n", 1.0 / (1.0 - k));
            Line("MUL t2.%s, t2.%s, t1.%s;\n", c, c, c);
            Line("ADD t3.%s, t3.%s, t2.%s;\n", c, c, c);
            // From 1 upward the channel is the plain power x^(1/gc).
            Line("SUB t2, t0.%s, 1.0;\n", c);
            Line("CMP t0.%s, t2, t3.%s, t1.%s;\n", c, c, c);
        }
    }
}
