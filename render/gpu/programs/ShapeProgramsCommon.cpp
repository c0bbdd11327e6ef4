// Shaped weights laid over the image: the falloff curve, the radial and linear weights, and the
// vignette, gradient and spot programs built on them.
#include <algorithm>
#include <cmath>

#include "render/gpu/LowLevelShader.h"

namespace {

// Unit direction and length of a ramp; a zero length keeps the (zero) direction.
struct Ramp {
    double dx, dy, length;
};

Ramp RampFrom(double sx, double sy, double ex, double ey, double aspect) {
    Ramp r{(ex - sx) * aspect, ey - sy, 0.0};
    r.length = std::sqrt(r.dx * r.dx + r.dy * r.dy);
    if (r.length != 0.0) {
        r.dx /= r.length;
        r.dy /= r.length;
    }
    return r;
}

}  // namespace

void LowLevelShader::EmitShapedFalloff(double shape) {
    const double c = shape < 0.001 ? 0.001 : std::min(0.999, shape);
    const double e = std::fabs(c - 0.5) * 5.0 + 2.5;
    // Lower branch c (w/c)^e and upper branch 1 - (1-c) ((1-w)/(1-c))^e, joined at the pivot.
    Line("SUB t1, t1, { 0.0, 1.0, 0.0, 0.0};\n");
    Line("MUL t1, t1, { %1.5f, %1.5f, 1.0, 1.0 };\n", 1.0 / c, 1.0 / (c - 1.0));
    Line("MOV t2, %1.5f;\n", e);
    Line("POW t1.x, t1.x, t2.x;\n");
    Line("POW t1.y, t1.y, t2.y;\n");
    Line("MAD t1, t1, { %1.5f, %1.5f, 1.0, 1.0 }, { 0.0, 1.0, 0.0, 0.0};\n", c, c - 1.0);
    // min(L, c) + max(U, c) - c picks the branch of the pixel's side of the pivot.
    Line("MAX t2, t1.yyyy, %1.5f;\n", c);
    Line("SUB t2, t2, %1.5f;\n", c);
    Line("MIN t1, t1.xxxx, %1.5f;\n", c);
    Line("ADD t1, t1, t2;\n");
}

void LowLevelShader::RadialWeight(double cx, double cy, double aspect, double radius, double width) {
    // w = saturate(1 - |(aspect dx, dy)| / radius), then steepened so the ramp spans the outer width.
    Line("SUB t1, fragment.texcoord, { %1.4f, %1.4f, 0.0, 0.0 };\n", cx, cy);
    if (!(aspect == 1.0)) Line("MUL t1.x, t1, %1.4f;\n", aspect);
    Line("MUL t1, t1, t1;\n");
    Line("ADD t1, t1.xxxx, t1.yyyy;\n");
    Line("RSQ t1, t1.x;\n");
    Line("MUL t1, t1, %1.4f;\n", radius);
    Line("RCP t1, t1.x;\n");
    Line("SUB_SAT t1, 1.0, t1;\n");
    const double m = std::isnan(width) ? width : std::max(0.01, width);
    if (m < 1.0) Line("MUL_SAT t1, t1, %1.5f;\n", 1.0 / m);
}

void LowLevelShader::LinearWeight(double x0, double y0, double x1, double y1, double aspect) {
    const Ramp r = RampFrom(x0, y0, x1, y1, aspect);
    // w = saturate(1 - p / L), p the projection on the start-to-end direction.
    Line("SUB t1, fragment.texcoord, { %1.4f, %1.4f, 0.0, 0.0 };\n", x0, y0);
    if (!(aspect == 1.0)) Line("MUL t1.x, t1, %1.4f;\n", aspect);
    Line("DP3 t1, t1, { %1.4f, %1.4f, 0.0, 0.0 };\n", r.dx, r.dy);
    // The ramp factor keeps nine decimals: at four a 3000-texel ramp would end after 3333 texels.
    Line("MAD_SAT t1, t1, %1.9f, %1.4f;\n", r.length == 0.0 ? 0.0 : -1.0 / r.length, 1.0);
}

void LowLevelShader::ScaleWeight(double amount) {
    // The tool's strength scales the weight: f a (operated - input) + input.
    if (!(amount == 1.0)) Line("MUL t1, t1, %1.5f;\n", amount);
}

void LowLevelShader::ExposeByWeight(double shape, double amount, double gain, double r, double g, double b) {
    EmitShapedFalloff(shape);
    ScaleWeight(amount);
    Line("MUL t2, t0, { %1.5f, %1.5f, %1.5f, 1. };\n", r * gain, g * gain, b * gain);
    Line("LRP t0, t1, t2, t0;\n");
}

void LowLevelShader::EmitVignette(double cx, double cy, double radius, double aspect, double width, double shape,
                                  double amount, double r, double g, double b) {
    RadialWeight(cx, cy, aspect, radius, width);
    EmitShapedFalloff(shape);
    // k = f + (1 - f) colour: the colour shows outside the spot.
    Line("LRP t1, t1.xxxx, { 1.0, 1.0, 1.0, 1.0 }, { %1.4f, %1.4f, %1.4f, 1.0 };\n", r, g, b);
    Line("MUL t1, t0, t1;\n");
    Line("LRP t0, %1.4f, t1, t0;\n", amount);
}

void LowLevelShader::EmitGradient(double x0, double y0, double x1, double y1, double shape, double amount, double r,
                                  double g, double b, double aspect) {
    LinearWeight(x0, y0, x1, y1, aspect);
    EmitShapedFalloff(shape);
    // k = f colour + (1 - f): the colour shows at the start point.
    Line("LRP t1, t1.xxxx, { %1.4f, %1.4f, %1.4f, 1.0 }, { 1.0, 1.0, 1.0, 1.0 };\n", r, g, b);
    Line("MUL t1, t0, t1;\n");
    Line("LRP t0, %1.4f, t1, t0;\n", amount);
}

void LowLevelShader::EmitGradExposure(double gain, double x0, double y0, double x1, double y1, double shape,
                                      double amount, double r, double g, double b, double aspect) {
    LinearWeight(x0, y0, x1, y1, aspect);
    ExposeByWeight(shape, amount, gain, r, g, b);
}

void LowLevelShader::EmitTiltBand(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                                  double dy, double aspect) {
    // p / L along the ramp from (x0, y0) to (x1, y1), into temporary t.
    const auto along = [&](const char* t, double x0, double y0, double x1, double y1) {
        const Ramp ramp = RampFrom(x0, y0, x1, y1, aspect);
        Line("SUB %s, tc, { %1.4f, %1.4f, 0.0, 0.0 };\n", t, x0, y0);
        if (!(aspect == 1.0)) Line("MUL %s.x, %s, %1.4f;\n", t, t, aspect);
        Line("DP3 %s, %s, { %1.4f, %1.4f, 0.0, 0.0 };\n", t, t, ramp.dx, ramp.dy);
        Line("MUL %s, %s, %1.9f;\n", t, t, ramp.length == 0.0 ? 1.0 : 1.0 / ramp.length);
    };
    // w = saturate(max(p1 / L1, p2 / L2)): 0 on the focus line, rising toward both ends.
    along("t1", ax, ay, bx, by);
    along("t2", cx, cy, dx, dy);
    Line("MAX_SAT t1, t1, t2;\n");
}

void LowLevelShader::EmitSpotExposure(double gain, double cx, double cy, double radius, double aspect, double width,
                                      double shape, double amount, double r, double g, double b) {
    RadialWeight(cx, cy, aspect, radius, width);
    ExposeByWeight(shape, amount, gain, r, g, b);
}

void LowLevelShader::EmitSpotFill(double level, double gain, double r, double g, double b, double cx, double cy,
                                  double radius, double aspect, double width, double shape, double amount) {
    RadialWeight(cx, cy, aspect, radius, width);
    EmitShapedFalloff(shape);
    ScaleWeight(amount);
    Line("MOV t3, t1;\n");
    // s = max(0, 1 - v / level)^2: the fill is full in black and gone at the level.
    Line("MUL t1, t0, %1.5f;\n", 1.0 / std::max(0.001, level));
    Line("SUB t1, 1.0, t1;\n");
    Line("MAX t1, t1, 0.0;\n");
    Line("MUL t1, t1, t1;\n");
    Line("MAD t1, t1, { %1.4f, %1.4f, %1.4f, 1. }, 1.0;\n", r * gain - 1.0, g * gain - 1.0, b * gain - 1.0);
    Line("MUL t2, t0, t1;\n");
    Line("LRP t0, t3, t2, t0;\n");
}

void LowLevelShader::EmitSpotShadowFill(int32_t unit, int32_t width, int32_t rows, double gamma, double redThreshold,
                                        double redSlope, double greenThreshold, double greenSlope,
                                        double blueThreshold, double blueSlope, double cx, double cy, double radius,
                                        double aspect, double falloffWidth, double shape, double amount) {
    if (temps_ < 5) {
        Line("TEMP t4, t5;\n");
        temps_ = 6;
    } else if (temps_ == 5) {
        Line("TEMP t5;\n");
        temps_ = 6;
    }
    Line("MOV t5, t0;\n");
    EmitCurveLookup(unit, width, rows, gamma, redThreshold, redSlope, greenThreshold, greenSlope, blueThreshold,
                    blueSlope);
    RadialWeight(cx, cy, aspect, radius, falloffWidth);
    EmitShapedFalloff(shape);
    ScaleWeight(amount);
    Line("LRP t0, t1, t0, t5;\n");
}
