// Programs built on the HSL conversions: the ranged HSL correction, the local contrast (pop) pass and
// the skin overlay.
#include <algorithm>
#include <cmath>

#include "render/gpu/LowLevelShader.h"

namespace {

// NaN compares unequal to 0 and so counts as a change.
bool AnyNonZero(const double* bands) {
    if (!bands) return false;
    for (int i = 0; i < 8; ++i)
        if (bands[i] != 0.0) return true;
    return false;
}

}  // namespace

void LowLevelShader::EmitRangedHSL(double hueOffset, const double* hueBands, const double* saturationBands,
                                   const double* lightnessBands, int32_t unit, int32_t width, int32_t height,
                                   float gamma) {
    const bool hueChange = AnyNonZero(hueBands) || hueOffset != 0.0;
    const bool saturationChange = AnyNonZero(saturationBands);
    const bool lightnessChange = AnyNonZero(lightnessBands);
    const bool anyBand = AnyNonZero(hueBands) || saturationChange || lightnessChange;
    const int u = static_cast<int>(unit);

    while (temps_ < 8) NewTemp();
    // Divided by its largest channel above 1, so the conversion sees 0..1; t7 undoes it.
    Line("MOV t6, t0;\n");
    Line("MAX t7, t0.x, t0.y;\n");
    Line("MAX t7, t7.x, t0.z;\n");
    Line("MAX t7, t7, 1.0;\n");
    Line("RCP t1, t7.x;\n");
    Line("MUL t0, t0, t1;\n");
    EmitRGBToHSL();

    if (anyBand) {
        const int rows = static_cast<int>(height / 8);
        Line("MUL t1, t0.x, %d.;\n", rows);
        // A hue of exactly 1 stays in the layer's last entry.
        Line("MIN t1, t1, %1.5f;\n", rows - 1.0 / (width != 0 ? width : 1));
        Line("FLR t5, t1;\n");
        Line("SUB t2, t1, t5;\n");
        // The row's centre: the rasterizer rounds positions to a fraction of a texel, so a hue just
        // below a row's end would otherwise read the next row, 1/32 of a turn on.
        Line("ADD t1.y, t5, 0.5;\n");
        Line("MUL t1.x, t2, %d.;\n", static_cast<int>(width));
        Line("MOV t4, {0.0, %d., 0.0, 0.0};\n", rows);
        Line("ADD t2, t1, t4;\n");
        Line("ADD t3, t2, t4;\n");
        Line("TEX t1, t1, texture[%d], RECT;\n", u);
        Line("TEX t2, t2, texture[%d], RECT;\n", u);
        Line("TEX t3, t3, texture[%d], RECT;\n", u);
        Line("MOV t0.x, t1.zzzz;\n");
        Line("MOV t4.y, t2.zzzz;\n");
        Line("MOV t4.z, t3.zzzz;\n");
    }
    if (hueOffset != 0.0) {
        Line("ADD t0.x, t0.x, %1.5f;\n", hueOffset);
        Line("ADD t1, t0, 1.0;\n");
        Line("SUB t2, t0, 1.0;\n");
        Line("CMP t0.x, t0.x, t1.x, t0.x;\n");
        Line("CMP t0.x, t2.x, t0.x, t2.x;\n");
    }
    if (hueChange) {
        EmitHSLToRGB();
        Line("MUL t0, t0, t7;\n");
    } else {
        Line("MOV t0, t6;\n");
    }
    if (anyBand) {
        EmitGammaClamped(gamma);
        if (lightnessChange || saturationChange)
            Line("DP3 t1, t0, { %1.4f, %1.4f, %1.4f, 0.};\n", double(0.2126f), double(0.7152f), double(0.0722f));
        if (lightnessChange) {
            // Scaled by the chroma weight w: 0 for near-neutral colours, 1 for clearly coloured ones.
            Line("POW t3, t1.x, %1.5f.x;\n", 1.0 / gamma);
            Line("SUB t2, t6, t3;\n");
            Line("DP3 t2, t2, t2;\n");
            Line("RSQ t5, t2.x;\n");
            Line("RCP t5, t5.x;\n");
            Line("SUB t2, 0.0, t2;\n");
            Line("CMP t2, t2.x, t5.x, 0.0;\n");
            Line("MAD t3.x, t3.x, %1.5f, 1.0;\n", 0.5);
            Line("MUL t3, t3.x, {%1.5f, %1.5f, 0.0};\n", double(0.04f), double(0.08f));
            Line("RCP t3.y, t3.y;\n");
            Line("SUB_SAT t2, t2, t3.x;\n");
            Line("MUL_SAT t2, t2, t3.y;\n");
            Line("MUL t5, t2, t4.z;\n");
            Line("ADD t2, t5, 1.0;\n");
            Line("MAX t2, t2, 0.0;\n");
            Line("MUL t0, t0, t2;\n");
        }
        if (saturationChange) {
            Line("ADD t2, t4.y, 1.0;\n");
            Line("MAX t2, t2, 0.0;\n");
            Line("LRP t0, t2, t0, t1;\n");
        }
        // The saturation blend can leave channels below 0, which have no power: clamped first.
        EmitGamma(gamma);
    }
    Line("MAX t0, t0, 0.0;\n");
}

void LowLevelShader::EmitPop(double amount) {
    EmitTex(1, 1, 0, nullptr);
    if (amount < 0.0) {
        // Softening: towards the blurred colour where the local detail is small.
        EmitSub(2, 1, 0, false);
        EmitAbs(2, 2);
        EmitDot3(2, 2, 0.3, 0.59, 0.11);
        Line("MUL_SAT t2, t2, 4.0;\n");
        Line("SUB_SAT t2, 1.0, t2;\n");
        Line("MUL t2, t2, %1.5f;\n", 0.95 * std::sqrt(-amount));
        Line("LRP t0, t2, t0, t1;\n");
        EmitDot3(3, 1, 0.2126, 0.7152, 0.0722);
    } else {
        // Lightness pushed away from the blurred lightness; hue and saturation kept.
        while (temps_ < 8) NewTemp();
        Line("MOV t5, t0;\n");
        Line("MOV t6, t1;\n");
        Line("MOV t0, t1;\n");
        EmitLightness();
        Line("MOV t3, t0;\n");
        Line("SUB t2, t3, t5;\n");
        Line("MAD t0, t2, %1.5f, t3;\n", 0.75 * amount);
        Line("MAX t0, t0, 0.0;\n");
        Line("MOV t5, t0;\n");
        Line("MOV t7, t3;\n");
        Line("MOV t0, t6;\n");
        EmitRGBToHSL();
        Line("MOV t0.z, t5;\n");
        EmitHSLToRGB();
        Line("MOV t1, t6;\n");
        Line("MOV t3, t7;\n");
    }
    // Faded in on the pixel's own brightness: none at 0.05 or below and 0.95 or above.
    Line("MAD_SAT t2, t3, %1.5f, %1.5f;\n", 2.5, -0.125);
    Line("MAD_SAT t3, t3, %1.5f, %1.5f;\n", -2.5000000000000004, 2.3750000000000004);
    Line("MUL t2, t3, t2;\n");
    Line("LRP t0, t2, t0, t1;\n");
}

void LowLevelShader::EmitSkinOverlay(int32_t width, int32_t, double pixelAspect) {
    const float w = static_cast<float>(width), aspect = static_cast<float>(pixelAspect);
    // Cells of at least one texel: below a width of 32 the rounded cell would be 0 and its
    // reciprocal infinite.
    const int cellX = std::max(1, static_cast<int>(std::floor(w / 64.0f + 0.5f)));
    const int cellY = std::max(1, static_cast<int>(std::floor(aspect * w / 64.0f + 0.5f)));
    const double lineX = w / 500.0f, lineY = aspect * w / 500.0f;
    while (temps_ < 7) NewTemp();
    Line("MOV t6, t0;\n");
    // Lines at each cell's first texels, vertical and horizontal combined.
    Line("MUL t1, tc, { %1.5f, %1.5f, 0., 0. };\n", 1.0 / cellX, 1.0 / cellY);
    Line("FLR t1, t1;\n");
    Line("MUL t1, t1, { %d, %d, 0., 0. };\n", cellX, cellY);
    Line("FLR t2, tc;\n");
    Line("SUB t1, t2, t1;\n");
    Line("MAD t1, t1, { %1.5f, %1.5f, 0., 0. }, -0.5;\n", 1.0 / lineX, 1.0 / lineY);
    Line("ABS t1, t1;\n");
    Line("SUB_SAT t1, 1.0, t1;\n");
    Line("MAX t5, t1.x, t1.y;\n");
    EmitRGBToHSL();
    Line("SUB t1, t0.x, %1.5f;\n", double(0.068f));
    Line("ABS t1, t1;\n");
    Line("MAD t1, t1, %1.5f, 1.0;\n", -66.66667175292969);
    Line("MUL_SAT t2, t0.z, %1.5f;\n", 6.6666669845581055);
    Line("SUB t3, t0.z, %1.5f;\n", 0.8500000238418579);
    Line("MAD_SAT t3, t3, %1.5f, 1.0;\n", -6.666667938232422);
    Line("MUL_SAT t1, t1, t5;\n");
    Line("MUL_SAT t1, t1, t2;\n");
    Line("MUL_SAT t1, t1, t3;\n");
    Line("MUL t1, t1, %1.5f;\n", 0.5);
    Line("LRP t0, t1, { %1.5f, %1.5f, %1.5f, 1. }, t6;\n", 1.0, 0.40784314274787903, 0.0);
}
