// The tone-curve lookup through a float table texture, shared by the curve tools.
#include <cmath>

#include "render/gpu/LowLevelShader.h"

void LowLevelShader::EmitCurveLookup(int32_t unit, int32_t width, int32_t rows, double gamma, double redThreshold,
                                     double redSlope, double greenThreshold, double greenSlope, double blueThreshold,
                                     double blueSlope) {
    // A gamma that is not a positive finite number means no gamma space, as on the processor: its
    // reciprocal would print as a number the card cannot read.
    const bool encoded = std::isfinite(gamma) && gamma > 0.0 && gamma != 1.0;
    const auto powers = [this](double exponent) {
        Line("MOV t%d.a, %1.5f;\n", 0, exponent);
        Line("POW t%d.r, t%d.r, t%d.a;\n", 0, 0, 0);
        Line("POW t%d.g, t%d.g, t%d.a;\n", 0, 0, 0);
        Line("POW t%d.b, t%d.b, t%d.a;\n", 0, 0, 0);
    };
    if (encoded) {
        Line("MAX t0, t0, %1.6f;\n", 0.0);
        powers(1.0 / gamma);
    }
    if (temps_ < 5) {
        Line("TEMP t4;\n");
        temps_ = 5;
    }
    Line("MOV t4, t0;\n");
    // Entry floor(u rows width): row floor(u rows), column the fraction times the width; the table is
    // read unfiltered, so the coordinate needs no half-texel offset.
    Line("MUL t1, t0, { %d., %d., %d., 0. };\n", rows, rows, rows);
    Line("FLR t3, t1;\n");
    Line("SUB t1, t1, t3;\n");
    Line("MUL t1, t1, { %d., %d., %d., 0. };\n", width, width, width);
    Line("MOV t2, t1.xwww;\n");
    Line("MOV t2.y, t3.xxxx;\n");
    Line("TEX t0.r, t2, texture[%d], RECT;\n", unit);
    Line("MOV t2, t1.ywww;\n");
    Line("MOV t2.y, t3;\n");
    Line("TEX t0.g, t2, texture[%d], RECT;\n", unit);
    Line("MOV t2, t1.zwww;\n");
    Line("MOV t2.y, t3.zzzz;\n");
    Line("TEX t0.b, t2, texture[%d], RECT;\n", unit);
    // At and above its threshold each channel continues as a straight line.
    Line("SUB t1, t4, { %1.4f, %1.4f, %1.4f, 1. };\n", redThreshold, greenThreshold, blueThreshold);
    Line("MAD t4, t1, { %1.4f, %1.4f, %1.4f, 1. }, { %1.4f, %1.4f, %1.4f, 0. };\n", redSlope, greenSlope, blueSlope,
         redThreshold, greenThreshold, blueThreshold);
    Line("CMP t0, t1, t0, t4;\n");
    if (encoded) powers(gamma);
}
