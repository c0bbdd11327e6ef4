/*
 * Checks each point tool's CPU render against its formula, written out in double precision, at
 * every pixel of a 4 x 3 picture. The picture is loaded once into a single harness. Each Case
 * builds its tool with Make and renders a frame over that picture. Its Expect then fills the
 * wanted RGBA from the input pixel and its coordinates. The helpers (Luma, ToneWeights, Saturate,
 * DesaturateRange, LiftGammaGain, Each) build those Expect functions, and the Cases table is built
 * once on first use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ExceptionInfo.h"
#include "platform/imaging/CpuFeatures.h"
#include "tests/render/cpu/PointToolRenderHarness.h"

namespace {

using RenderTest::Harness;
using RenderTest::Make;
using RenderTest::Shape;

// Colour channels 0..2, alpha 3; x, y the pixel of the 4 x 3 picture.
using Expect = std::function<void(const double p[4], int x, int y, double o[4])>;

FloatPixelRGBA Picture(int x, int y) {
    return {0.1f + 0.25f * x + 0.1f * y, 0.3f + 0.05f * x + 0.2f * y, 0.6f - 0.1f * x + 0.05f * y, 0.4f + 0.2f * y};
}

// The Rec. 709 luma weights, over the colour channels only; alpha is ignored.
double Luma(const double p[4]) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; }
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Shadow, mid-tone and highlight weights of a luma, thresholds floored at 0.0001.
void ToneWeights(double y, double sh, double mid, double hi, double w[3]) {
    // The floors keep the divisions below finite: the 'dsat' defaults of 0 become 0.0001.
    sh = std::max(sh, 0.0001), mid = std::max(mid, 0.0001), hi = std::max(hi, 0.0001);
    w[0] = Clamp01((sh - y) / sh);
    // The weight rises from 0 at black to 1 at mid, then falls back to 0 at luma 1. When mid is 1
    // or more it falls as 1 - y instead. With mid 0.5 and y 0.75: (0.75 - 1) / (0.5 - 1) = 0.5.
    w[1] = Clamp01(y < mid ? y / mid : mid < 1 ? (y - 1) / (mid - 1) : 1 - y);
    // The weight is 0 at hi and 1 at luma 1. With hi 0.7 and y 0.85 it is 0.5. When hi is 1 or
    // more, y - hi is used so the division by 1 - hi is skipped.
    w[2] = Clamp01(hi < 1 ? (y - hi) / (1 - hi) : y - hi);
}

// The saturation matrix of one tone range applied to (R, G, B, 1).
void Saturate(const double in[4], double p, const double wgt[3], double out[4]) {
    // The percent becomes a fraction. The grey uses the given weights, not Luma. At 100 the pixel
    // comes back unchanged; at 0 all three channels become the grey.
    const double s = p * 0.01, grey = wgt[0] * in[0] + wgt[1] * in[1] + wgt[2] * in[2];
    for (int c = 0; c < 3; ++c) out[c] = s * in[c] + (1 - s) * grey;
    out[3] = in[3];
}

Expect DesaturateRange(double ps, double pm, double ph, double sh, double mid, double hi, double stops, const double wgt[3]) {
    // The weights are copied, because callers pass the data() of a temporary vector that is gone
    // once the Case is built.
    const std::vector<double> w3(wgt, wgt + 3);
    return [=](const double p[4], int, int, double o[4]) {
        // Alpha is replaced by 1 before any range runs, which is why the "alpha 1" case expects 1.
        double w[3], v[4] = {p[0], p[1], p[2], 1.0}, m[4];
        // The weights come from the original pixel's luma and are computed once, not again after
        // each range.
        ToneWeights(Luma(p), sh, mid, hi, w);
        const double pct[3] = {ps, pm, ph};
        // Shadow, mid and highlight are applied in that order. Each blends the running result
        // toward its saturated version by that range's weight.
        for (int r = 0; r < 3; ++r) {
            Saturate(v, pct[r], w3.data(), m);
            for (int c = 0; c < 4; ++c) v[c] += (m[c] - v[c]) * w[r];
        }
        // Negatives are clamped to 0. The colour is scaled by 2^stops; alpha is not.
        for (int c = 0; c < 4; ++c) o[c] = std::max(v[c], 0.0) * (c < 3 ? std::exp2(stops) : 1.0);
    };
}

// The expected result for the 'lggn' and 'oggn' cases. Lift 1.1/1/0.9/1, gamma 1/2/1/1 and gain
// 1.2/1/1/1 match those cases' values. The additive form keeps slope 1. The other form scales by 1
// - l, so an encoded 1 stays 1.
Expect LiftGammaGain(bool additive) {
    return [additive](const double p[4], int, int, double o[4]) {
        const double lift[4] = {1.1, 1, 0.9, 1}, gamma[4] = {1, 2, 1, 1}, gain[4] = {1.2, 1, 1, 1}, g = 2.2;
        for (int c = 0; c < 4; ++c) {
            // For red, l = 0.1 and slope 0.9 (lift form); for blue, l = -0.1 and slope 1.1. Alpha
            // always gets slope 1 and no offset.
            const double l = lift[c] - 1, slope = additive || c == 3 ? 1 : 1 - l;
            // The value is encoded with 1/2.2. The 1e-6 floor keeps pow defined for zero or
            // negative input.
            const double y = std::pow(std::max(p[c], 1e-6), 1 / g);
            const double z = std::max((y * slope + (c == 3 ? 0 : l)) * gain[c], 1e-6);
            // Decoding uses g / gamma, so green's gamma 2 gives exponent 1.1. Alpha uses exponent
            // 1 and stays encoded, as the defaults case expects a^(1/2.2).
            o[c] = std::pow(z, c == 3 ? 1.0 : g / gamma[c]);
        }
    };
}

// The same function is applied to R, G and B. Alpha has its own function and passes through by
// default.
Expect Each(std::function<double(double)> colour, std::function<double(double)> alpha = [](double a) { return a; }) {
    return [=](const double p[4], int, int, double o[4]) {
        for (int c = 0; c < 3; ++c) o[c] = colour(p[c]);
        o[3] = alpha(p[3]);
    };
}
const Expect kIdentity = Each([](double v) { return v; });

// One tool setting together with its expected per-pixel result.
struct Case {
    const char* name;
    ToolId id;
    std::vector<double> values;  // empty: the tool's defaults
    Expect expect;
    // The tolerance is relative above magnitude 1 and absolute below it. A tol of 0 demands exact
    // equality.
    double tol = 2e-5;
};

// The picture on a 4 x 3 frame: W = 4, H = 3, pixel aspect 1, diagonal 5.
const std::vector<Case>& Cases() {
    // A function-local static, built on first call and shared by every later call. Shape positions
    // are percent offsets from the centre (2, 1.5) of width and height. Radii are fractions of the
    // half diagonal 2.5.
    static const std::vector<Case> cases = {
        {"Exposure at defaults", 'expo', {}, kIdentity, 0},
        {"Exposure +1", 'expo', {1}, Each([](double v) { return 2 * v; })},
        {"Contrast at defaults", 'cont', {}, kIdentity, 0},
        {"Contrast +0.5 about 0.18, +1 stop", 'cont', {0.5, 0.18, 1},
         Each([](double v) { return std::min(0.36 * std::pow(v / 0.18, 1.5), 999.999); })},
        {"Contrast -1, pivot 0 taken as 0.001", 'cont', {-1, 0, 0}, Each([](double v) { return 0.001 * std::sqrt(v / 0.001); })},
        {"Contrast 0 with +1 stop", 'cont', {0, 0.5, 1}, Each([](double v) { return 2 * v; })},
        {"ColorContrast at defaults: exponents 0.01, pivot 0.001", 'ccon', {},
         Each([](double v) { return 0.001 * std::pow(v / 0.001, 0.01); }), 1e-4},
        {"ColorContrast 1, 1, 1", 'ccon', {0.18, 0, 1, 1, 1}, kIdentity, 0},
        {"ColorContrast 1, 1, 2 with +1 stop", 'ccon', {0.5, 1, 1, 1, 2},
         [](const double p[4], int, int, double o[4]) {
             // R and G keep exponent 1 and are doubled by the stop. Blue is 0.5 * (p / 0.5)^2 * 2,
             // which reduces to (p / 0.5)^2.
             o[0] = 2 * p[0], o[1] = 2 * p[1], o[2] = std::pow(p[2] / 0.5, 2), o[3] = p[3];
         }},
        {"Saturation at defaults", 'satu', {}, kIdentity, 0},
        {"Saturation 0", 'satu', {0, 0, 0.3, 0.6, 0.1},
         [](const double p[4], int, int, double o[4]) {
             // The grey uses the case's weights 0.3/0.6/0.1; alpha is set to 1.
             o[0] = o[1] = o[2] = 0.3 * p[0] + 0.6 * p[1] + 0.1 * p[2];
             o[3] = 1;
         }},
        {"Saturation 200 with +1 stop", 'satu', {200, 1, 0.3, 0.6, 0.1},
         [](const double p[4], int, int, double o[4]) {
             const double grey = 0.3 * p[0] + 0.6 * p[1] + 0.1 * p[2];
             // Each channel moves to twice its distance from grey, is doubled for the stop, and is
             // clamped at 0. At (0, 0), grey = 0.27 and red = 0.27 - 0.34, so red clamps to 0.
             for (int c = 0; c < 3; ++c) o[c] = std::max(0.0, 2 * (grey + 2 * (p[c] - grey)));
             o[3] = 1;
         }},
        {"BleachBypass at defaults", 'blby', {}, kIdentity},
        {"BleachBypass 100", 'blby', {100, 0},
         [](const double p[4], int, int, double o[4]) {
             for (int c = 0; c < 3; ++c) o[c] = p[c] * Luma(p);
             o[3] = p[3];
         }},
        {"BleachBypass 60 with +1 stop", 'blby', {60, 1},
         [](const double p[4], int, int, double o[4]) {
             // At 60, the result goes 40% of the way back from the bleached value to the original,
             // then is doubled.
             for (int c = 0; c < 3; ++c) o[c] = 2 * (p[c] * Luma(p) + (p[c] - p[c] * Luma(p)) * 0.4);
             o[3] = p[3];
         }},
        {"NegBleachBypass at defaults", 'nbby', {}, kIdentity},
        {"NegBleachBypass 50", 'nbby', {50, 0},
         [](const double p[4], int, int, double o[4]) {
             for (int c = 0; c < 3; ++c) o[c] = p[c] + 0.5 * Luma(p);
             o[3] = p[3];
         }},
        {"Reversal at defaults", 'crev', {}, Each([](double v) { return v; }, [](double a) { return a * a; })},
        {"Reversal 100 with +1 stop", 'crev', {100, 1}, Each([](double v) { return 2 * v * v; }, [](double a) { return a * a; })},
        {"Lightflex at defaults", 'flex', {}, kIdentity, 0},
        {"Lightflex 0.1 with +1 stop", 'flex', {0, 1, 0.1, 0.1, 0.1}, Each([](double v) { return 2 * (v + 0.1); })},
        {"Lightflex boost 1", 'flex', {1, 0, 0.1, 0.2, 0.3},
         [](const double p[4], int, int, double o[4]) {
             // Boost 1 adds twice each channel's value: 0.2, 0.4 and 0.6.
             for (int c = 0; c < 3; ++c) o[c] = p[c] + 2 * 0.1 * (c + 1);
             o[3] = p[3];
         }},
        {"TwoStripProcess at defaults: blue into green", '2stp', {},
         [](const double p[4], int, int, double o[4]) { o[0] = p[0], o[1] = o[2] = p[2], o[3] = 1; }},
        {"TwoStripProcess 30 with +1 stop", '2stp', {30, 1},
         [](const double p[4], int, int, double o[4]) {
             // Green and blue both become 30% green plus 70% blue, then are doubled; alpha becomes
             // 1.
             o[0] = 2 * p[0], o[1] = o[2] = 2 * (0.3 * p[1] + 0.7 * p[2]), o[3] = 1;
         }},
        {"ColorFilter at defaults: black", 'fltr', {}, Each([](double) { return 0.0; })},
        {"ColorFilter 1, 0.5, 0.25 with +1 stop", 'fltr', {1, 0.5, 0.25, 1},
         [](const double p[4], int, int, double o[4]) { o[0] = 2 * p[0], o[1] = p[1], o[2] = 0.5 * p[2], o[3] = p[3]; }},
        {"Monochrome at defaults: black", 'mono', {}, Each([](double) { return 0.0; })},
        {"Monochrome 0.5 each", 'mono', {0.5, 0.5, 0.5},
         [](const double p[4], int, int, double o[4]) {
             o[0] = o[1] = o[2] = 0.5 * (p[0] + p[1] + p[2]);
             o[3] = p[3];
         }},
        {"Vignette at defaults", 'vign', {}, kIdentity},
        {"Vignette", 'vign', {10, -20, 0.6, 0.3, 0.4, 80, 1, 0.2, 0.5, 1.0},
         [](const double p[4], int x, int y, double o[4]) {
             // The centre is (2 + 0.4, 1.5 - 0.6) and the radius is 0.6 * 2.5 = 1.5. At (2, 1), r
             // ≈ 0.27, so w clamps to 1. At (0, 2), r ≈ 1.76, so w = 0.
             const double r = std::hypot(x - 2.4, y - 0.9) / 1.5, w = Clamp01((1 - Clamp01(r)) / 0.3), s = Shape(w, 0.4);
             const double col[4] = {0.2, 0.5, 1.0, 0.0};
             for (int c = 0; c < 4; ++c) {
                 // Full weight leaves the channel as it is; zero weight scales it by col. Twenty
                 // percent of the original is then blended back, and colour is doubled.
                 const double q = (s * (1 - col[c]) + col[c]) * p[c];
                 o[c] = (q + (p[c] - q) * 0.2) * (c < 3 ? 2 : 1);
             }
         }},
        {"Gradient at defaults", 'grad', {}, kIdentity},
        {"Gradient left to right", 'grad', {-50, 0, 50, 0, 0.5, 100, 0, 0.5, 1, 2},
         [](const double p[4], int x, int, double o[4]) {
             // The line runs from the left edge to the right edge, so the weight is 1, 0.75, 0.5
             // and 0.25 across x. At x = 2 Shape gives 0.5, so red becomes 0.75p.
             const double s = Shape(1 - x / 4.0, 0.5), col[4] = {0.5, 1, 2, 0};
             for (int c = 0; c < 4; ++c) o[c] = (s * (col[c] - 1) + 1) * p[c];
         }},
        {"WarmCool at defaults", 'wmcl', {}, kIdentity, 0},
        {"WarmCool warm 1", 'wmcl', {1, 0, 0},
         [](const double p[4], int, int, double o[4]) { o[0] = p[0] / 2, o[1] = p[1], o[2] = 2 * p[2], o[3] = p[3]; }},
        {"WarmCool tint 1, +1 stop", 'wmcl', {0, 1, 1},
         [](const double p[4], int, int, double o[4]) { o[0] = p[0], o[1] = 4 * p[1], o[2] = 2 * p[2], o[3] = p[3]; }},
        {"SpotExposure at defaults", 'spex', {}, kIdentity},
        {"SpotExposure centred, +1 stop", 'spex', {1, 0, 0, 1, 0.5, 0.5, 100, 1, 1, 1},
         [](const double p[4], int x, int y, double o[4]) {
             // At (2, 1), r = 0.5 / 2.5 = 0.2, so w clamps to 1 and s = 1. Colour doubles there,
             // and alpha is pulled toward 0 by the same weight.
             const double r = std::hypot(x - 2.0, y - 1.5) / 2.5, s = Shape(Clamp01((1 - Clamp01(r)) / 0.5), 0.5);
             for (int c = 0; c < 4; ++c) o[c] = p[c] + ((c < 3 ? 2 : 0) * p[c] - p[c]) * s;
         }},
        {"GradExposure at defaults", 'grex', {}, kIdentity},
        {"GradExposure top to bottom", 'grex', {1, 0, -50, 0, 50, 0.5, 100, 1, 0.5, 1},
         [](const double p[4], int, int y, double o[4]) {
             // The line runs from the top edge to the bottom edge, so rows get weights 1, 2/3 and
             // 1/3. Red and blue go toward double, and alpha toward 0.
             const double s = Shape(1 - y / 3.0, 0.5), g[4] = {2, 1, 2, 0};
             for (int c = 0; c < 4; ++c) o[c] = p[c] + (g[c] * p[c] - p[c]) * s;
         }},
        {"PerceptualLift at defaults: gamma 0.1, lifts -1", 'lift', {},
         Each([](double v) { return std::pow(std::max(std::pow(std::max(v, 1e-6), 10.0) - 1, 1e-6), 0.1); }), 1e-4},
        {"PerceptualLift gamma 1", 'lift', {1, 0, 1, 1, 1}, kIdentity},
        {"PerceptualLift gamma 2, +1 stop", 'lift', {2, 1, 1.1, 1, 0.9},
         [](const double p[4], int, int, double o[4]) {
             const double off[3] = {0.1, 0, -0.1};
             // Gamma 2 means a square-root encoding. The offsets lift - 1 are added and floored,
             // the result is squared back, and then doubled for the stop.
             for (int c = 0; c < 3; ++c) o[c] = 2 * std::pow(std::max(std::sqrt(p[c]) + off[c], 1e-6), 2);
             o[3] = p[3];
         },
         1e-4},
        {"Shoulder at defaults", 'shol', {}, kIdentity, 1e-4},
        {"Shoulder 0.5 to 1", 'shol', {0.5, 1.0, 100},
         Each(
             [](double v) {
                 const double t = (v - 0.5) / 0.5;
                 // Values up to 0.5 are kept. Above it, t / (1 + t) compresses, so 1 maps to 0.75.
                 return 0.5 + 0.5 * (t < 0 ? t : t / (1 + t));
             },
             [](double a) {
                 const double t = (a - 0.5) / 0.5;
                 return 0.5 + 0.5 * (t < 0 ? t : t / (1 + t));
             }),
         5e-4},
        {"AutoShoulder at defaults", 'ashl', {}, kIdentity, 1e-4},
        {"AutoShoulder 100 against the picture's maximum 1.05", 'ashl', {100},
         Each([](double v) {
             // The knee sits at 0.95, 0.05 below the maximum 1.05 found at (3, 2). Both pieces
             // give 0.5 at b = 0.5. The maximum itself, b = 2, maps to 0.95 + 0.05 * 0.9375.
             const double b = (v - 0.95) / 0.05, y = b < 0.5 ? b : 1 - std::exp2(-2 * b);
             return 0.95 + 0.05 * y;
         }, [](double a) { return a; }),
         1e-4},
        {"ThreeStripProcess at defaults", '3stp', {}, kIdentity, 1e-5},
        {"ThreeStripProcess 10, +1 stop", '3stp', {10, 1},
         [](const double p[4], int, int, double o[4]) {
             // Every channel, alpha included, is divided by the square root of l, whose floor is
             // 0.05. Colour is then doubled.
             const double l = std::max((std::min({p[0], p[1], p[2]}) + std::max({p[0], p[1], p[2]})) * 2.7777777, 0.05);
             for (int c = 0; c < 4; ++c) o[c] = p[c] * std::sqrt(l) / l * (c < 3 ? 2 : 1);
         },
         1e-4},
        {"Polarizer at defaults", 'pola', {}, kIdentity},
        {"Polarizer tint 30, strength 80, +1 stop", 'pola', {30, 80, 1},
         [](const double p[4], int, int, double o[4]) {
             // Red and alpha have d = 0. Strength 80 keeps 20% of the original before the stop
             // doubles the colour.
             const double d[4] = {0, 4 * p[1] * p[1] * 0.3, 4 * p[2] * p[2] * 0.7, 0};
             for (int c = 0; c < 4; ++c) o[c] = (d[c] + (p[c] - d[c]) * 0.2) * (c < 3 ? 2 : 1);
         },
         1e-4},
        {"LiftGammaGain at defaults: alpha through the 2.2 encoding", 'lggn', {},
         Each([](double v) { return v; }, [](double a) { return std::pow(a, 1 / 2.2); }), 1e-4},
        {"LiftGammaGain", 'lggn', {2.2, 100, 0, 1.1, 1, 0.9, 1, 2, 1, 1.2, 1, 1}, LiftGammaGain(false), 1e-4},
        {"OffsetGammaGain", 'oggn', {2.2, 100, 0, 1.1, 1, 0.9, 1, 2, 1, 1.2, 1, 1}, LiftGammaGain(true), 1e-4},
        {"ThreeWayCC at defaults", '3wcc', {}, kIdentity, 1e-5},
        {"ThreeWayCC", '3wcc', {0.3, 0.4, 0.7, 100, 1.2, 1, 0.8, 1, 1.5, 1, 0.9, 1, 1.1, 0},
         [](const double p[4], int, int, double o[4]) {
             double w[3];
             // The weights come from the original luma once. Each range's gain then blends onto
             // the running value; alpha's gains of 1 leave it as it is.
             ToneWeights(Luma(p), 0.3, 0.4, 0.7, w);
             const double g[3][4] = {{1.2, 1, 0.8, 1}, {1, 1.5, 1, 1}, {0.9, 1, 1.1, 1}};
             for (int c = 0; c < 4; ++c) {
                 double l = p[c];
                 for (int r = 0; r < 3; ++r) l += (g[r][c] * l - l) * w[r];
                 o[c] = l;
             }
         },
         1e-4},
        {"DesaturateRange at defaults", 'dsat', {}, DesaturateRange(0, 0, 0, 0, 0, 0, 0, std::vector<double>{0, 0, 0}.data()), 1e-4},
        {"DesaturateRange 100, 100, 100: alpha 1", 'dsat', {100, 100, 100, 0.3, 0.5, 0.7, 0, 0.3086, 0.6094, 0.082, 0},
         Each([](double v) { return v; }, [](double) { return 1.0; }), 1e-5},
        {"DesaturateRange shadows grey, +1 stop", 'dsat', {0, 100, 100, 0.5, 0.5, 0.9, 1, 0.3086, 0.6094, 0.082, 0},
         DesaturateRange(0, 100, 100, 0.5, 0.5, 0.9, 1, std::vector<double>{0.3086, 0.6094, 0.082}.data()), 1e-4},
    };
    return cases;
}

TEST(PointToolRenders, EveryToolGivesItsFormulaAtEveryPixel) {
    FloatBufferRGBA picture;
    ASSERT_TRUE(picture.AllocatePixels(4, 3, false));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.Row(y)[x] = Picture(x, y);
    // One harness serves every case. Each Render begins a fresh frame on the loaded picture.
    Harness h;
    h.Load(picture);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // An empty value list leaves the catalogue defaults, because the harness's Make skips the
        // assignment.
        auto tool = Make(c.id, c.values);
        // An id the catalogue can't create stops the test here.
        ASSERT_TRUE(tool);
        const FloatBufferRGBA& out = h.Render(*tool);
        ASSERT_EQ(out.width, 4);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // The input is recomputed from Picture rather than read back, so a tool that wrote
                // into the frame would still be judged against the original.
                const FloatPixelRGBA in = Picture(x, y), got = out.Row(y)[x];
                const double p[4] = {in.r, in.g, in.b, in.a}, g[4] = {got.r, got.g, got.b, got.a};
                double want[4];
                c.expect(p, x, y, want);
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_NEAR(g[ch], want[ch], c.tol * std::max(1.0, std::fabs(want[ch]))) << "pixel " << x << ", " << y << " channel " << ch;
            }
        // The loaded frame is never written.
        EXPECT_EQ(h.context.fullImage.Row(2)[3].r, Picture(3, 2).r);
    }
}

}  // namespace
