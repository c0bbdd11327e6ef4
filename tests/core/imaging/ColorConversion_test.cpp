/*
 * Checks the free RGB, HSV and HSI conversions against fixed reference tables, their round trips
 * back to RGB, and how they treat hue 1, out-of-range inputs and black. For these functions every
 * component is on a 0..1 scale, with hue as a fraction of a turn. ColorTriple is then checked on
 * its own control scale: its HSV and HSI conversions, its clamping conversion to bytes and its
 * display gamma.
 */
#include "core/imaging/ColorConversion.h"

#include <gtest/gtest.h>

namespace {

// One table row: a, b and c are the conversion's inputs, and x, y and z are the outputs it should
// give.
struct Row6 {
    double a, b, c, x, y, z;
};

// Reference values from Python's colorsys (HSV) and from a textbook degree-based HSI formula,
// computed outside this code base.
constexpr Row6 kRgbHsv[] = {
    {0.2, 0.4, 0.6, 0.58333333333333337, 0.66666666666666663, 0.59999999999999998},
    {0.9, 0.1, 0.3, 0.95833333333333337, 0.88888888888888895, 0.90000000000000002},
    {0.5, 0.5, 0.1, 0.16666666666666666, 0.80000000000000004, 0.5},
    {0.05, 0.8, 0.75, 0.48888888888888887, 0.9375, 0.80000000000000004},
    {0.7, 0.2, 0.9, 0.7857142857142857, 0.77777777777777768, 0.90000000000000002},
    {1, 0, 0, 0, 1, 1},
    {0, 1, 1, 0.5, 1, 1},
    {1, 0, 1, 0.83333333333333337, 1, 1},
    {0.3, 0.3, 0.3, 0, 0, 0.29999999999999999},
    {0, 0, 0, 0, 0, 0},
    {0.6, 0.6, 0.9, 0.66666666666666663, 0.33333333333333337, 0.90000000000000002},
};
// Hue, saturation and value to RGB. For example, (0.1, 0.5, 0.8) lies in sector 0 with fraction
// 0.6, giving red v = 0.8, green v(1 - s(1 - 0.6)) = 0.64 and blue v(1 - s) = 0.4.
constexpr Row6 kHsvRgb[] = {
    {0.0, 1, 1, 1, 0, 0},
    {0.1, 0.5, 0.8, 0.80000000000000004, 0.64000000000000012, 0.40000000000000002},
    {0.45, 0.3, 0.6, 0.41999999999999998, 0.59999999999999998, 0.54600000000000004},
    {0.7, 0.9, 0.4, 0.11199999999999975, 0.039999999999999994, 0.40000000000000002},
    {0.95, 0.2, 1.0, 1, 0.80000000000000004, 0.8600000000000001},
    {0.5, 0, 0.7, 0.69999999999999996, 0.69999999999999996, 0.69999999999999996},
};
constexpr Row6 kRgbHsi[] = {
    {0.2, 0.4, 0.6, 0.58333333333333337, 0.5, 0.40000000000000008},
    {0.9, 0.1, 0.3, 0.9613947604221833, 0.76923076923076916, 0.43333333333333335},
    {0.5, 0.5, 0.1, 0.16666666666666669, 0.72727272727272729, 0.3666666666666667},
    {0.05, 0.8, 0.75, 0.49050560807802174, 0.90625, 0.53333333333333333},
    {0.7, 0.2, 0.9, 0.78860523957781647, 0.66666666666666663, 0.59999999999999998},
    {1, 0, 0, 0, 1, 0.33333333333333331},
    {0, 1, 1, 0.5, 1, 0.66666666666666663},
    {1, 0, 1, 0.83333333333333337, 1, 0.66666666666666663},
    {0.3, 0.3, 0.3, 0, 0, 0.29999999999999999},
    {0, 0, 0, 0, 0, 0},
    {0.6, 0.6, 0.9, 0.66666666666666663, 0.14285714285714302, 0.70000000000000007},
};

// Compares three results with the three doubles starting at want, labelling any failure with the
// conversion and the table row.
void ExpectTriple(double x, double y, double z, const double* want, double tol, const char* what, int row) {
    EXPECT_NEAR(x, want[0], tol) << what << " row " << row;
    EXPECT_NEAR(y, want[1], tol) << what << " row " << row;
    EXPECT_NEAR(z, want[2], tol) << what << " row " << row;
}

TEST(ColorConversion, MatchesReferenceValues) {
    int i = 0;
    for (const Row6& r : kRgbHsv) {
        double o[3];
        RgbToHsv(r.a, r.b, r.c, &o[0], &o[1], &o[2]);
        ExpectTriple(o[0], o[1], o[2], &r.x, 1e-12, "RgbToHsv", i);
        // And back: the hue/sector arithmetic must recover the colour.
        double back[3];
        HsvToRgb(o[0], o[1], o[2], &back[0], &back[1], &back[2]);
        // i++ sits in the last check of each row, so both checks for a row report the same index.
        ExpectTriple(back[0], back[1], back[2], &r.a, 1e-12, "HsvToRgb round trip", i++);
    }
    i = 0;
    for (const Row6& r : kHsvRgb) {
        double o[3];
        HsvToRgb(r.a, r.b, r.c, &o[0], &o[1], &o[2]);
        ExpectTriple(o[0], o[1], o[2], &r.x, 1e-12, "HsvToRgb", i++);
    }
    i = 0;
    for (const Row6& r : kRgbHsi) {
        double o[3];
        RgbToHsi(r.a, r.b, r.c, &o[0], &o[1], &o[2]);
        // HSI rows allow 1e-9 rather than 1e-12, since their references come from a separate
        // degree-based formula.
        ExpectTriple(o[0], o[1], o[2], &r.x, 1e-9, "RgbToHsi", i);
        double back[3];
        HsiToRgb(o[0], o[1], o[2], &back[0], &back[1], &back[2]);
        ExpectTriple(back[0], back[1], back[2], &r.a, 1e-9, "HsiToRgb round trip", i++);
    }
}

// Hue wrapping, value capping and zero value are compared exactly. RGB inputs are clamped, so
// (1.5, -0.5, 0) converts as pure red, (0, 1, 1).
TEST(ColorConversion, EdgesOfTheRanges) {
    double a[3], b[3];
    HsvToRgb(1.0, 0.7, 0.9, &a[0], &a[1], &a[2]);
    HsvToRgb(0.0, 0.7, 0.9, &b[0], &b[1], &b[2]);
    ExpectTriple(a[0], a[1], a[2], b, 0.0, "hue 1 is hue 0", 0);
    HsvToRgb(0.3, 0.5, 1.5, &a[0], &a[1], &a[2]);
    HsvToRgb(0.3, 0.5, 1.0, &b[0], &b[1], &b[2]);
    ExpectTriple(a[0], a[1], a[2], b, 0.0, "v above 1 counts as 1", 0);
    HsvToRgb(0.3, 0.5, 0.0, &a[0], &a[1], &a[2]);
    EXPECT_EQ(a[0] + a[1] + a[2], 0.0);
    HsiToRgb(1.0, 0.6, 0.4, &a[0], &a[1], &a[2]);
    HsiToRgb(0.0, 0.6, 0.4, &b[0], &b[1], &b[2]);
    ExpectTriple(a[0], a[1], a[2], b, 1e-9, "HSI hue 1 is hue 0", 0);
    RgbToHsv(1.5, -0.5, 0.0, &a[0], &a[1], &a[2]);
    const double red[3] = {0, 1, 1};
    ExpectTriple(a[0], a[1], a[2], red, 0.0, "inputs clamped", 0);
}

// 999.9 and a capped 2000 give equal red and blue with no green: hue 5/6 at full saturation and
// value. SetFromHSV maps value 1 back to 999.9, the full end of this scale.
TEST(ColorTriple, ControlScaleAndBytes) {
    ColorTriple c;
    c[0] = 999.9;
    c[1] = 0.0;
    c[2] = 2000.0;  // above full intensity counts as full
    ColorTriple hsv;
    c.GetHSV(hsv);
    EXPECT_NEAR(hsv[0], 5.0 / 6.0, 1e-12);
    EXPECT_EQ(hsv[1], 1.0);
    EXPECT_EQ(hsv[2], 1.0);
    ColorTriple rgb;
    rgb.SetFromHSV(hsv);
    EXPECT_NEAR(rgb[0], 999.9, 1e-9);
    EXPECT_NEAR(rgb[2], 999.9, 1e-9);
    ColorTriple hsi, back;
    rgb.GetHSI(hsi);
    back.SetFromHSI(hsi);
    // HSI there and back, on the same scale, must agree to within 1e-6.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], rgb[k], 1e-6);

    ColorTriple t;
    t[0] = 0.5;
    t[1] = 1.7;
    t[2] = -0.2;
    uint8_t r, g, b;
    // ToBytes treats 1 as 255 and clamps: 0.5 gives 127.5 and so 128, 1.7 gives 255, and -0.2
    // gives 0. It also stores the clamped values in the triple.
    t.ToBytes(&r, &g, &b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(t[1], 1.0) << "the triple is left clamped";

    ColorTriple gray, disp;
    gray[0] = gray[1] = gray[2] = 0.18;
    gray.ToDisplayGamma(disp);
    // 0.18 raised to 1/2.2 is about 0.4587, which this expected value matches.
    EXPECT_NEAR(disp[0], 0.4586564468643811, 1e-12);
}

}  // namespace
