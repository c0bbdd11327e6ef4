/*
 * Builds a tone curve in three stages. CurveControlPoints turns four sliders and five offsets into
 * six control values. CurveShape derives knots from those values and samples the quadratic spline
 * through them. BendByMaster scales a colour curve's values by the master curve's values before
 * that colour curve's shape is made. Within CurveControlPoints, contrast sets the four outer
 * values, midtones places the middle one, two sliders then bend each value, and the offsets are
 * added before clamping.
 */
#include "core/tools/CurveControlPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// A positive slider raises y toward 1, a negative one scales y toward 0, each with its own strength.
double Bend(double y, double slider, double raise, double lower) {
    // Raising shrinks the gap to 1: y 0.5 with slider 1 and raise 0.2 gives 1 − 0.5 × 2^−0.2 ≈
    // 0.565.
    if (slider > 0.0) return 1.0 - (1.0 - y) * std::exp2(-raise * slider);
    if (slider < 0.0) return y * std::exp2(lower * slider);
    return y;
}

// Written as a comparison chain rather than std::clamp so that a NaN passes through unchanged.
double Clamp01(double v) { return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; }

}  // namespace

void CurveControlPoints(double contrast, double shadows, double midtones, double highlights, const double offsets[5],
                        double q[6]) {
    const double a = contrast;
    double y[5];
    // Positive contrast drives the two lower values toward 0 and the two upper values toward 1,
    // the inner pair at half the rate; negative contrast gathers all four toward 0.5, the inner
    // pair faster.
    if (a > 0.0) {
        y[0] = 0.16666666666666666 * std::exp2(-a);
        y[1] = 0.3333333333333333 * std::exp2(-a / 2);
        y[3] = 1.0 - 0.33333333333333337 * std::exp2(-a / 2);
        y[4] = 1.0 - 0.16666666666666663 * std::exp2(-a);
    } else if (a < 0.0) {
        y[0] = 0.5 - 0.33333333333333337 * std::exp2(0.4 * a);
        y[1] = 0.5 - 0.16666666666666669 * std::exp2(0.8 * a);
        y[3] = 0.5 + 0.16666666666666663 * std::exp2(0.8 * a);
        y[4] = 0.5 + 0.33333333333333337 * std::exp2(0.4 * a);
    } else {
        y[0] = 0.16666666666666666;
        y[1] = 0.3333333333333333;
        y[3] = 0.6666666666666666;
        y[4] = 0.8333333333333334;
    }
    // The contrast leaves the middle alone; only the midtones slider places it.
    y[2] = midtones > 0.0 ? 1.0 - 0.5 * std::exp2(-midtones) : midtones < 0.0 ? 0.5 * std::exp2(0.8 * midtones) : 0.5;

    y[0] = Bend(Bend(y[0], midtones, 0.2, 0.4), shadows, 0.2, 1.0);
    y[1] = Bend(Bend(y[1], midtones, 0.7, 0.8), shadows, 0.2, 0.5);
    y[2] = Bend(Bend(y[2], shadows, 0.08, 0.05), highlights, 0.05, 0.08);
    y[3] = Bend(Bend(y[3], midtones, 0.7, 0.5), highlights, 0.5, 0.2);
    y[4] = Bend(Bend(y[4], midtones, 0.4, 0.1), highlights, 1.0, 0.2);

    for (int i = 0; i < 5; ++i) q[i] = Clamp01(y[i] + offsets[i]);
    q[5] = 1.0;
}

CurveShape CurveShape::FromControls(const double controls[6]) {
    CurveShape s;
    std::copy(controls, controls + 6, s.c);
    s.m[0] = 0.5 * s.c[0];
    for (int k = 1; k <= 4; ++k) s.m[k] = (s.c[k - 1] + s.c[k]) * 0.5;
    s.m[5] = (s.c[4] + 1.0) * 0.5;
    return s;
}

double CurveShape::At(double u) const {
    if (u < 0.5) return m[0] * 2.0 * u;
    if (u < 5.5) {
        // u 2.3 gives span j 1 and t 0.8; the min caps j at 4 for the last span.
        const int j = std::min(4, static_cast<int>(std::floor(u - 0.5)));
        const double t = (u - 0.5) - j;
        return m[j] * (1.0 - t) * (1.0 - t) + c[j] * 2.0 * t * (1.0 - t) + m[j + 1] * t * t;
    }
    const double s = (u - 5.5) * 2.0;
    return (c[5] - m[5]) * s + m[5];
}

void BendByMaster(const double master[6], double colour[6]) {
    for (int k = 0; k < 6; ++k) {
        // At k 2, a master value of 0.4 against the straight line's 0.5 scales the colour value by
        // 0.8.
        const double v = colour[k] * (master[k] / ((k + 1) / 6.0));
        colour[k] = v > 1.0 ? 1.0 : v;  // a NaN is kept, like every other curve value
    }
    colour[5] = 1.0;
}
