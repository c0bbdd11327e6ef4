/*
 * Converts between slider positions and linear colour values by interpolating in one table of
 * twelve breakpoints, in both directions.
 */
#include "app/model/ColorSliderCurve.h"

namespace {

constexpr int kLast = 11;
constexpr double kPoints[kLast + 1] = {0.0,      1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4,
                                       1.0 / 2,  1.0,      2.0,      4.0,      10.0,    999.9};

}  // namespace

double SliderToLinearValue(double position) {
    const double p = position > 0.0 ? (position < 1.0 ? position : 1.0) : 0.0;  // NaN counts as 0
    const double a = p * kLast;
    const int i = static_cast<int>(a);
    // Only position 1 reaches here (a = 11), and no segment follows the last point.
    if (i >= kLast) return kPoints[kLast];
    return kPoints[i] + (kPoints[i + 1] - kPoints[i]) * (a - i);
}

double LinearValueToSlider(double value) {
    const double v = value > 0.0 ? (value < kPoints[kLast] ? value : kPoints[kLast]) : 0.0;
    int i = kLast;
    while (i > 0 && kPoints[i] > v) --i;
    double p = static_cast<double>(i) / kLast;
    if (i < kLast) p += (v - kPoints[i]) / ((kPoints[i + 1] - kPoints[i]) * kLast);
    return p < 0.0 ? 0.0 : p > 1.0 ? 1.0 : p;
}
