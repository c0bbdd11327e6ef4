/*
 * Converts colours between RGB and HSV or HSI on unit doubles, and ColorTriple wraps these for the
 * colour controls, dividing by kControlScale before converting to hue form and multiplying by it
 * on the way back. Inputs pass through Unit first, so NaN and out-of-range values become 0 or 1
 * before any division, and black or grey cases return early with hue 0.
 */
#include "core/imaging/ColorConversion.h"

#include <algorithm>
#include <cmath>

namespace {

// The program-wide 2 pi, a little below the exact value; 60 degrees is a sixth of it.
constexpr double kTwoPi = 6.28318530717958;
constexpr double kSixtyDegrees = kTwoPi / 6.0;
constexpr double kThird = 0.3333333333333333;
constexpr double kTwoThirds = 0.6666666666666666;

// Clamp to 0..1; NaN becomes 0 so that nothing downstream converts a NaN to an integer.
double Unit(double x) { return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0; }

}  // namespace

void RgbToHsv(double r, double g, double b, double* h, double* s, double* v) {
    r = Unit(r);
    g = Unit(g);
    b = Unit(b);
    const double mx = std::max({r, g, b});
    const double d = mx - std::min({r, g, b});
    *v = mx;
    // Black or grey has no hue, so hue and saturation are set to 0 rather than dividing by a zero
    // mx or d.
    if (mx <= 0.0 || d == 0.0) {
        *h = *s = 0.0;
        return;
    }
    *s = d / mx;
    // Ties go to red first, then green.
    double hue = r == mx ? (g - b) / d : g == mx ? (b - r) / d + 2.0 : (r - g) / d + 4.0;
    // Hue is first counted in sixths: r=1, g=0.5, b=0 gives (0.5 - 0) / 1 = 0.5, then 0.5 / 6 =
    // 1/12; a negative red-sector result, where blue exceeds green, wraps by adding 1.
    hue /= 6.0;
    if (hue < 0.0) hue += 1.0;
    *h = hue;
}

void HsvToRgb(double h, double s, double v, double* r, double* g, double* b) {
    h = Unit(h);
    s = std::min(s, 1.0);
    v = std::min(v, 1.0);
    if (v <= 0.0) {
        *r = *g = *b = 0.0;
        return;
    }
    if (s <= 0.0) {
        *r = *g = *b = v;
        return;
    }
    const double e = 6.0 * h;
    // h is at most 1 after Unit, so floor(6h) reaches 6 only at h = 1, which the check below folds
    // back to sector 0.
    int sector = static_cast<int>(std::floor(e));
    double f = e - sector;
    if (sector >= 6) {  // hue 1 is hue 0
        sector = 0;
        f = 0.0;
    }
    // p is the sector's lowest channel, q falls and t rises with f; h=0.25, s=1, v=1 gives e=1.5,
    // sector 1, f=0.5, so the result is (0.5, 1, 0).
    const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    double c[3];
    switch (sector) {
        case 0: c[0] = v; c[1] = t; c[2] = p; break;
        case 1: c[0] = q; c[1] = v; c[2] = p; break;
        case 2: c[0] = p; c[1] = v; c[2] = t; break;
        case 3: c[0] = p; c[1] = q; c[2] = v; break;
        case 4: c[0] = t; c[1] = p; c[2] = v; break;
        default: c[0] = v; c[1] = p; c[2] = q; break;
    }
    *r = std::max(c[0], 0.0);
    *g = std::max(c[1], 0.0);
    *b = std::max(c[2], 0.0);
}

void RgbToHsi(double r, double g, double b, double* h, double* s, double* i) {
    r = Unit(r);
    g = Unit(g);
    b = Unit(b);
    const double sum = r + g + b;
    if (sum <= 0.0) {
        *h = *s = *i = 0.0;
        return;
    }
    *i = sum / 3.0;
    r /= sum;
    g /= sum;
    b /= sum;
    // An equal share of the sum in every channel gives sat 0, a grey that returns with hue 0.
    const double sat = 1.0 - 3.0 * std::min({r, g, b});
    if (sat <= 0.0) {
        *s = *h = 0.0;
        return;
    }
    *s = sat;
    const double den = std::sqrt((r - g) * (r - g) + (r - b) * (g - b));
    if (den <= 0.0) {
        *h = 0.0;
        return;
    }
    // Rounding can push the cosine just past -1 or 1, where acos would return NaN.
    const double c = std::clamp(((r - g) + (r - b)) / 2.0 / den, -1.0, 1.0);
    // theta is a fraction of a turn in 0..1/2; when blue exceeds green the hue lies past half a
    // turn, so it is mirrored to 1 - theta.
    const double theta = std::acos(c) / kTwoPi;
    *h = Unit(b > g ? 1.0 - theta : theta);
}

void HsiToRgb(double h, double s, double i, double* r, double* g, double* b) {
    h = Unit(h);
    s = Unit(s);
    i = Unit(i);
    if (i <= 0.0) {
        *r = *g = *b = 0.0;
        return;
    }
    if (s <= 0.0) {
        *r = *g = *b = i;
        return;
    }
    const double low = (1.0 - s) * i;
    // The component at the sector's own primary, from the angle H inside the sector.
    auto lead = [&](double hh) {
        const double a = hh * kTwoPi;
        return i * (1.0 + s * std::cos(a) / std::cos(kSixtyDegrees - a));
    };
    double c[3];
    // Each third of the hue circle sets its trailing channel to low and its leading channel
    // through lead, and the remaining channel makes the three sum to 3i.
    if (h < kThird) {
        c[0] = lead(h);
        c[2] = low;
        c[1] = 3.0 * i - c[0] - c[2];
    } else if (h < kTwoThirds) {
        c[0] = low;
        c[1] = lead(h - kThird);
        c[2] = 3.0 * i - c[0] - c[1];
    } else {
        c[1] = low;
        c[2] = lead(h - kTwoThirds);
        c[0] = 3.0 * i - c[1] - c[2];
    }
    *r = Unit(c[0]);
    *g = Unit(c[1]);
    *b = Unit(c[2]);
}

void ColorTriple::ToDisplayGamma(ColorTriple& out) const {
    for (int k = 0; k < 3; ++k) out.v[k] = std::pow(v[k], 0.45454545454545453);
}

void ColorTriple::SetFromHSV(const ColorTriple& hsv) {
    HsvToRgb(hsv.v[0], hsv.v[1], hsv.v[2], &v[0], &v[1], &v[2]);
    for (double& x : v) x *= kControlScale;
}

void ColorTriple::GetHSV(ColorTriple& out) const {
    RgbToHsv(Unit(v[0] / kControlScale), Unit(v[1] / kControlScale), Unit(v[2] / kControlScale), &out.v[0], &out.v[1],
             &out.v[2]);
    out.Clamp();
}

void ColorTriple::SetFromHSI(const ColorTriple& hsi) {
    HsiToRgb(hsi.v[0], hsi.v[1], hsi.v[2], &v[0], &v[1], &v[2]);
    for (double& x : v) x *= kControlScale;
}

void ColorTriple::GetHSI(ColorTriple& out) const {
    RgbToHsi(Unit(v[0] / kControlScale), Unit(v[1] / kControlScale), Unit(v[2] / kControlScale), &out.v[0], &out.v[1],
             &out.v[2]);
    out.Clamp();
}

void ColorTriple::Clamp() {
    for (double& x : v) x = Unit(x);
}

void ColorTriple::HsvToRgbUnit(const ColorTriple& hsv) { HsvToRgb(hsv.v[0], hsv.v[1], hsv.v[2], &v[0], &v[1], &v[2]); }

void ColorTriple::RgbToHsvUnit(const ColorTriple& rgb) {
    RgbToHsv(Unit(rgb.v[0]), Unit(rgb.v[1]), Unit(rgb.v[2]), &v[0], &v[1], &v[2]);
    Clamp();
}

void ColorTriple::ToBytes(uint8_t* r, uint8_t* g, uint8_t* b) {
    // Clamp changes this triple itself, so ToBytes cannot be const; 0.5 becomes 0.5 x 255 + 0.5 =
    // 128 after truncation.
    Clamp();
    *r = static_cast<uint8_t>(v[0] * 255.0 + 0.5);
    *g = static_cast<uint8_t>(v[1] * 255.0 + 0.5);
    *b = static_cast<uint8_t>(v[2] * 255.0 + 0.5);
}
