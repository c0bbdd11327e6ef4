#pragma once
// The HSL convention of the colour kernels: hue in turns (0..1) by sextant, lightness (max + min) / 2.
#include <algorithm>

namespace CpuHsl {

struct Hsl {
    float h, s, l;
};

inline constexpr float kSixth = 0.16666667f;
inline constexpr float kFiveSixths = 0.8333333f;

// Black (max 0) is (0, 0, 0) and greys have hue and saturation 0. A saturation denominator of 0
// (lightness exactly 0 or 1 with some colour, possible with values outside 0..1) gives saturation 0
// rather than infinity, so nothing downstream turns into NaN.
inline Hsl RgbToHsl(float r, float g, float b) {
    const float mx = std::max(std::max(r, g), b), mn = std::min(std::min(r, g), b);
    if (mx == 0.0f) return Hsl{0.0f, 0.0f, 0.0f};
    if (mn == mx) return Hsl{0.0f, 0.0f, mx};
    const float d = mx - mn;
    Hsl out;
    out.l = (mx + mn) * 0.5f;
    const float den = out.l <= 0.5f ? mx + mn : 2.0f - mx - mn;
    out.s = den != 0.0f ? d / den : 0.0f;
    const float d6 = 6.0f * d;
    if (g <= r) {
        if (b <= g) out.h = kSixth - (mx - g) / d6;
        else if (b >= r) out.h = kFiveSixths - (mx - r) / d6;
        else out.h = kFiveSixths + (mx - b) / d6;
    } else {
        if (b <= r) out.h = kSixth + (mx - r) / d6;
        else if (b >= g) out.h = 0.5f + (mx - g) / d6;
        else out.h = 0.5f - (mx - b) / d6;
    }
    return out;
}

// Colour from hue and the two levels m1 (the minimum) and m2 (the maximum).
inline void HueToRgb(float h, float m1, float m2, float& r, float& g, float& b) {
    const float d = m2 - m1, v = 6.0f * h;
    if (v <= 1.0f) r = m2, g = m1 + d * v, b = m1;
    else if (v <= 2.0f) r = m1 + d * (2.0f - v), g = m2, b = m1;
    else if (v <= 3.0f) r = m1, g = m2, b = m1 + d * (v - 2.0f);
    else if (v <= 4.0f) r = m1, g = m1 + d * (4.0f - v), b = m2;
    else if (v <= 5.0f) r = m1 + d * (v - 4.0f), g = m1, b = m2;
    else r = m2, g = m1, b = m1 + d * (6.0f - v);
}

inline void HslToRgb(const Hsl& c, float& r, float& g, float& b) {
    if (c.l == 0.0f) {
        r = g = b = 0.0f;
        return;
    }
    if (c.s == 0.0f) {
        r = g = b = c.l;
        return;
    }
    const float m2 = c.l <= 0.5f ? c.l + c.l * c.s : c.s + c.l - c.l * c.s;
    HueToRgb(c.h, 2.0f * c.l - m2, m2, r, g, b);
}

}  // namespace CpuHsl
