// The keyer's matte from a key image, its levels, and the combination of a key with mask weights.
#include <cmath>

#include "render/gpu/LowLevelShader.h"

namespace {

// Reciprocal widths of a range's rising and falling edges, so a value's ramp weight takes one
// multiply.
struct Slopes {
    double low, high;
};

// 0 where an edge is narrower than 0.001: that edge becomes a hard step.
Slopes EdgeSlopes(const float* range) {
    // The four entries are rising start, full start, full end and falling end; {0.1, 0.3, 0.6,
    // 0.8} gives slopes 5 and 5.
    const double lowEdge = range[0], lowFull = range[1], highFull = range[2], highEdge = range[3];
    return {lowFull >= lowEdge + 0.001 ? 1.0 / (lowFull - lowEdge) : 0.0,
            highEdge >= highFull + 0.001 ? 1.0 / (highEdge - highFull) : 0.0};
}

}  // namespace

// Writes t[p1] + t[p2] - t[p1] t[p2] into t[p0] and uses t[p3] as scratch; 0.5 and 0.5 give 0.75.
void LowLevelShader::EmitSubMul(int32_t p0, int32_t p1, int32_t p2, int32_t p3, bool saturate) {
    Line("MUL t%d, t%d, t%d;\n", static_cast<int>(p3), static_cast<int>(p1), static_cast<int>(p2));
    Line("SUB t%d, t%d, t%d;\n", static_cast<int>(p3), static_cast<int>(p1), static_cast<int>(p3));
    Line(saturate ? "ADD_SAT t%d, t%d, t%d;\n" : "ADD t%d, t%d, t%d;\n", static_cast<int>(p0), static_cast<int>(p2),
         static_cast<int>(p3));
}

// Weights the key texture's hue, saturation and lightness each by a trapezoid and multiplies the
// three weights. The product goes into t0's alpha, while t0's colour is kept, and it also stays in
// every component of t5.
void LowLevelShader::EmitKeyerMatte(float hueOffset, const float* hueRange, const float* satRange,
                                    const float* lumRange, int32_t lookupUnit, int32_t lookupWidth,
                                    int32_t lookupHeight, int32_t keyUnit, int32_t order, double gain, int32_t model,
                                    bool invert) {
    while (temps_ < 7) NewTemp();
    // t6 carries the incoming colour across the conversion, which overwrites t0 to t3.
    Line("MOV t6, t0;\n");
    Line("TEX t0, tc, texture[%d], RECT;\n", static_cast<int>(keyUnit));
    EmitChannelOrder(order);
    if (gain != 1.0) EmitMulScalar(0, 0, gain);
    if (model == 1) {
        // Hue, saturation and intensity; cos of the hue angle read back as a turn fraction from the table.
        Line("DP3 t1, t0, 1.0;\n");
        Line("MUL t2, t1, 0.333333;\n");
        // Dividing the channels by their sum gives chromaticities; three times their smallest,
        // taken from 1, is the saturation.
        Line("RCP t1, t1.x;\n");
        Line("MUL t1, t0, t1;\n");
        Line("MIN t3, t1.rrrr, t1.gggg;\n");
        Line("MIN t3, t3, t1.bbbb;\n");
        Line("MAD_SAT t2.y, t3, -3.0, 1.0;\n");
        // t3 becomes (r-g, g-b, 0, r-b), so the ratio below is ((r-g)+(r-b))/2 over the root of
        // (r-g)^2 + (r-b)(g-b).
        Line("SUB t3, t1.rgbr, t1.gbbb;\n");
        Line("MOV t1, t3.xwzz;\n");
        Line("DP3 t0, t1, t3;\n");
        Line("RSQ t0, t0.x;\n");
        Line("DP3 t1, t1, 0.5;\n");
        Line("MUL t0, t1, t0;\n");
        Line("MAD_SAT t0, t0, 0.5, 0.5;\n");
        const float rows = lookupHeight != 0 ? static_cast<float>(lookupHeight) : 1.0f;
        // The 0..1 cosine is spread over all W·H table texels: its integer part lands in a row,
        // its fraction times W picks the column.
        Line("MUL t1, t0, %1.5f;\n",
             static_cast<double>((static_cast<float>(lookupWidth) * static_cast<float>(lookupHeight) - 1.0f) / rows));
        Line("FLR t0, t1;\n");
        Line("SUB t0, t1, t0;\n");
        Line("MUL t1.x, t0, %1.5f;\n", static_cast<double>(lookupWidth));
        Line("TEX t0, t1, texture[%d], RECT;\n", static_cast<int>(lookupUnit));
        Line("SUB t1, 1.0, t0;\n");
        // Where g is below b the table value is mirrored to 1 minus it, covering the other half
        // turn.
        Line("CMP_SAT t2.x, t3.y, t1.w, t0.w;\n");
        Line("MOV t0, t2;\n");
    } else {
        EmitRGBToHSL();
    }
    Line("MOV t3, t0;\n");
    // The shifted hue wraps, so a hue range can straddle red.
    Line("ADD t1, t3, { %1.5f, 0., 0., 0. };\n", static_cast<double>(hueOffset));
    Line("FRC t3.x, t1.x;\n");
    const Slopes h = EdgeSlopes(hueRange), s = EdgeSlopes(satRange), l = EdgeSlopes(lumRange);
    const char* const axes[3] = {"x", "y", "z"};
    const double lows[3] = {h.low, s.low, l.low}, highs[3] = {h.high, s.high, l.high};
    Line("SUB t2, t3, { %1.5f, %1.5f, %1.5f, 1. };\n", double(hueRange[0]), double(satRange[0]), double(lumRange[0]));
    // Rising weight is (v - start) times slope, saturated; hue 0.15 in {0.1, 0.2, 0.4, 0.5} gives
    // 0.05 × 10 = 0.5.
    Line("MUL_SAT t0, t2, { %1.5f, %1.5f, %1.5f, 1. };\n", h.low, s.low, l.low);
    // A zero slope makes the edge a step: 0 below its start, 1 from it on.
    for (int i = 0; i < 3; ++i)
        if (lows[i] == 0.0) Line("CMP t0.%s, t2.%s, 0.0, 1.0;\n", axes[i], axes[i]);
    Line("SUB t2, { %1.5f, %1.5f, %1.5f, 1. }, t3;\n", double(hueRange[3]), double(satRange[3]), double(lumRange[3]));
    Line("MUL_SAT t1, t2, { %1.5f, %1.5f, %1.5f, 1. };\n", h.high, s.high, l.high);
    for (int i = 0; i < 3; ++i)
        if (highs[i] == 0.0) Line("CMP t1.%s, t2.%s, 0.0, 1.0;\n", axes[i], axes[i]);
    Line("SUB t2, t3, { %1.5f, %1.5f, %1.5f, 1. };\n", double(hueRange[2]), double(satRange[2]), double(lumRange[2]));
    // Below the full end the rising weight holds, and from it on the falling one.
    Line("CMP t0, t2, t0, t1;\n");
    Line("MUL t1, t0.xxxx, t0.yyyy;\n");
    Line("MUL t5, t1, t0.zzzz;\n");
    Line("MOV t0, t6;\n");
    Line(invert ? "SUB t0.a, 1.0, t5.r;\n" : "MOV t0.a, t5.r;\n");
}

void LowLevelShader::EmitMatteLevels(double black, double white) {
    if (black == 0.0 && white == 1.0) return;
    // Flooring the width at 0.01 keeps black at or above white from dividing by zero or flipping;
    // black 0.2 and white 0.7 map alpha 0.45 to 0.5.
    const double w = std::fmax(0.01, white - black);
    Line("MAD_SAT t0.a, t0.a, %1.5f, %1.5f;\n", 1.0 / w, -black / w);
}

// Blends t0 toward a fetched image by a weight in t1. That weight is built from t1, the matte in
// t5 and t4, according to mode and second.
void LowLevelShader::EmitKeyCombine(int32_t mode, int32_t second, int32_t unit, int32_t order, double gain) {
    Line("TEX t2, tc, texture[%d], RECT;\n", static_cast<int>(unit));
    switch (order) {
        case 1: Line("MOV t2, t2.gbar;\n"); break;
        case 2:
        case 4: Line("MOV t2, t2.bgra;\n"); break;
        case 3: Line("MOV t2, t2.argb;\n"); break;
        default: break;
    }
    if (gain != 1.0) Line("MUL t2, t2, %1.5f;\n", gain);
    if (second == 3) EmitSubMul(1, 4, 1, 3, true);
    // Modes other than 0, 1, 3, 4 and 5 leave t1 as it is.
    switch (mode) {
        case 0: Line("MUL_SAT t1, t1, t5;\n"); break;
        case 1: Line("MOV t1, t5;\n"); break;
        case 3:
            Line("SUB_SAT t1, 1.0, t1;\n");
            Line("MUL_SAT t1, t1, t5;\n");
            break;
        case 4:
            // Mode 4 inverts t5 in place.
            Line("SUB_SAT t5, 1.0, t5;\n");
            Line("MUL_SAT t1, t1, t5;\n");
            break;
        case 5: EmitSubMul(1, 5, 1, 3, true); break;
        default: break;
    }
    if (second == 2) Line("MUL_SAT t1, t1, t4;\n");
    else if (second == 1) EmitSubMul(1, 4, 1, 3, true);
    // Weight 1 keeps t0; weight 0 takes the fetched image.
    Line("LRP t0, t1, t0, t2;\n");
}
