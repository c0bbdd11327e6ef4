#include "CpuRender/CpuMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/KernelTestImages.h"

namespace {

using KernelTest::Fill;

// Weights along row y of a width-pixel image, read back through mode 5 (the weight as grey).
template <class Mask>
std::vector<float> WeightsOnRow(int width, int y, Mask mask) {
    FloatBufferRGBA img;
    Fill(img, width, y + 1, FloatPixelRGBA{0.3f, 0.3f, 0.3f, 0.3f});
    KernelRegion r = KernelTest::InPlace(img);
    mask(r, MaskMode::kWeight);
    std::vector<float> w;
    for (int x = 0; x < width; ++x) w.push_back(img.Row(y)[x].r);
    return w;
}

// A vertical axis from (50, 10) to (50, 30), half width 10, feather 0.25 on the outline's outside:
// inner outline at 10 pixels from the centre, band from 10 to 20.
MaskShape Upright() {
    MaskShape s;
    s.p1x = 50;
    s.p1y = 30;
    s.p2x = 50;
    s.p2y = 10;
    s.halfWidth = 10;
    s.featherSize = 0.25;
    s.featherDirection = 1.0;
    return s;
}

TEST(MaskFalloffCurve, SpecifiedPoints) {
    const double t[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    const double want[] = {1.0, 0.8660, 0.5, 0.125, 0.0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(MaskFalloff(t[i]), want[i], 1e-4) << t[i];
}

TEST(ShapeMasks, BandFalloffAndInvert) {
    for (bool ellipse : {false, true}) {
        MaskShape s = Upright();
        auto run = [&](const KernelRegion& r, int mode) { ellipse ? EllipseMask(r, nullptr, s, mode, 1.0f) : RectangleMask(r, nullptr, s, mode, 1.0f); };
        std::vector<float> w = WeightsOnRow(80, 20, run);
        EXPECT_EQ(w[50], 1.0f);
        EXPECT_EQ(w[60], 1.0f) << "on the inner outline";
        EXPECT_NEAR(w[65], 0.5, 1e-6) << "mid band";
        EXPECT_NEAR(w[35], 0.5, 1e-6);
        EXPECT_EQ(w[71], 0.0f) << "beyond the band";
        EXPECT_EQ(w[20], 0.0f);
        for (int x = 61; x < 70; ++x) EXPECT_LT(w[static_cast<size_t>(x)], w[static_cast<size_t>(x - 1)]);
        s.invert = true;
        w = WeightsOnRow(80, 20, run);
        EXPECT_EQ(w[50], 0.0f);
        EXPECT_NEAR(w[65], 0.5, 1e-6);
        EXPECT_EQ(w[75], 1.0f);
    }
    // Quarter points of the band, along the axis this time (v: the band runs 10..20 above the centre).
    MaskShape s = Upright();
    FloatBufferRGBA img;
    Fill(img, 1, 60, FloatPixelRGBA{});
    KernelRegion r = KernelTest::Region(img, img, 0, 0, 1, 60);
    s.p1x = s.p2x = 0;
    RectangleMask(r, nullptr, s, MaskMode::kWeight, 1.0f);
    EXPECT_NEAR(img.Row(20 + 12)[0].r, MaskFalloff(0.2), 1e-6) << "12 from the centre: a fifth into the band";
    EXPECT_NEAR(img.Row(20 - 12)[0].r, MaskFalloff(0.2), 1e-6);
    EXPECT_NEAR(img.Row(20 + 17)[0].r, MaskFalloff(0.7), 1e-6);
}

TEST(ShapeMasks, GeometryOfTheTransform) {
    // Axis tilted 90 degrees: P1 to the right of P2 with aspect 2. P1 lands on the positive v axis.
    MaskShape s;
    s.aspect = 2.0;
    s.p1x = 30;
    s.p1y = 10;
    s.p2x = 10;
    s.p2y = 10;
    s.halfWidth = 3;
    s.featherSize = 0.5;
    s.featherDirection = 0.0;
    const ShapeMaskParams p = BuildShapeTransform(s);
    double u, v;
    p.Map(30, 10, u, v);
    EXPECT_NEAR(u, 0.0, 1e-12);
    EXPECT_GT(v, 0.0);
    // W0 = 6 (3 x aspect), L0 = 20, band 12, centred: W = 0, L = 14.
    EXPECT_NEAR(p.hu, 0.001, 1e-12) << "half width under the band: clamped";
    EXPECT_NEAR(p.hv, 14.0 / 26.0, 1e-12);
    EXPECT_NEAR(v, 20.0 / 26.0, 1e-12);

    // Coincident points: the axis is vertical and the half length 2 pixels.
    MaskShape dot;
    dot.p1x = dot.p2x = 5;
    dot.p1y = dot.p2y = 5;
    dot.featherDirection = 1.0;
    const ShapeMaskParams d = BuildShapeTransform(dot);
    EXPECT_EQ(d.cosT, 1.0);
    EXPECT_EQ(d.sinT, 0.0);
    EXPECT_NEAR(d.hv, 2.0 / 3.0, 1e-12) << "L0 2, band 1 (feather 0)";
}

TEST(ShapeMasks, EllipseIsLopsidedOnItsLongerAxis) {
    MaskShape s = Upright();
    s.halfWidth = 20;  // W0 20, L0 10, band 10: hu = 2/3, hv = 1/2
    const std::vector<float> w = WeightsOnRow(100, 20, [&](const KernelRegion& r, int mode) { EllipseMask(r, nullptr, s, mode, 1.0f); });
    // u = -0.6 on the negative side: threshold stays 0.5, d = 0.2. On the positive side it has grown.
    EXPECT_NEAR(w[50 - 18], MaskFalloff(0.2), 1e-6);
    EXPECT_NEAR(w[50 + 18], MaskFalloff(0.04 / 0.44), 1e-6);
}

TEST(ShapeMasks, DegenerateShapesStayFinite) {
    std::vector<MaskShape> shapes;
    MaskShape s;  // everything 0: coincident points at the origin, no width, no feather
    shapes.push_back(s);
    s = Upright();
    s.featherSize = 5.0;
    s.featherDirection = -1.0;  // the band swallows the shape: the weight falls from the centre out
    shapes.push_back(s);
    s = Upright();
    s.aspect = 0.0;
    shapes.push_back(s);
    for (const MaskShape& shape : shapes) {
        for (bool ellipse : {false, true}) {
            FloatBufferRGBA img;
            Fill(img, 70, 40, FloatPixelRGBA{1, 1, 1, 1});
            KernelRegion r = KernelTest::InPlace(img);
            ellipse ? EllipseMask(r, nullptr, shape, MaskMode::kWeight, 1.0f) : RectangleMask(r, nullptr, shape, MaskMode::kWeight, 1.0f);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 70; ++x) {
                    const float w = img.Row(y)[x].r;
                    ASSERT_TRUE(w >= 0.0f && w <= 1.0f) << x << "," << y << " ellipse " << ellipse;
                }
        }
    }
    // The swallowed shape: 1 only at the very centre, less just beside it.
    const std::vector<float> w = WeightsOnRow(80, 20, [&](const KernelRegion& r, int mode) { RectangleMask(r, nullptr, shapes[1], mode, 1.0f); });
    EXPECT_NEAR(w[50], 1.0, 1e-6);
    EXPECT_LT(w[52], 1.0f);
}

TEST(RampMasks, EdgeRing) {
    MaskRing ring;
    ring.centreX = 10;
    ring.centreY = 0;
    ring.inner = 4;
    ring.outer = 8;
    ring.aspect = 1.0;
    std::vector<float> w = WeightsOnRow(30, 0, [&](const KernelRegion& r, int mode) { EdgeMask(r, nullptr, ring, mode, 1.0f); });
    EXPECT_EQ(w[10], 0.0f);
    EXPECT_EQ(w[14], 0.0f) << "at the inner radius";
    EXPECT_NEAR(w[16], 0.5, 1e-6);
    EXPECT_EQ(w[18], 1.0f);
    EXPECT_EQ(w[25], 1.0f);
    // Inner 0 is 0.1, an outer radius inside it is inner + 0.01: a hard step just off the centre.
    ring.inner = 0.0;
    ring.outer = -5.0;
    w = WeightsOnRow(30, 0, [&](const KernelRegion& r, int mode) { EdgeMask(r, nullptr, ring, mode, 1.0f); });
    EXPECT_EQ(w[10], 0.0f);
    EXPECT_EQ(w[11], 1.0f);
}

TEST(RampMasks, TiltRampsAndTheirDegenerateCase) {
    MaskRamps t;
    t.ax = 0, t.ay = 10, t.a2x = 0, t.a2y = 20;  // rising downwards from row 10
    t.bx = 0, t.by = 5, t.b2x = 0, t.b2y = -5;   // rising upwards from row 5
    FloatBufferRGBA img;
    Fill(img, 2, 30, FloatPixelRGBA{});
    TiltMask(KernelTest::InPlace(img), nullptr, t, MaskMode::kWeight, 1.0f);
    EXPECT_NEAR(img.Row(15)[1].r, 0.5, 1e-7);
    EXPECT_NEAR(img.Row(0)[0].r, 0.5, 1e-7);
    EXPECT_EQ(img.Row(7)[0].r, 0.0f) << "in the band between the ramps";
    EXPECT_EQ(img.Row(25)[0].r, 1.0f);

    // Both ramps degenerate: weight 0 everywhere; mode 4 gives the other image, mode 1 black.
    MaskRamps flat;
    flat.ax = flat.a2x = 3;
    FloatBufferRGBA src, other;
    Fill(src, 4, 3, FloatPixelRGBA{0.2f, 0.4f, 0.6f, 1.0f});
    Fill(other, 4, 3, FloatPixelRGBA{0.9f, 0.8f, 0.7f, 0.5f});
    FloatBufferRGBA out;
    Fill(out, 4, 3, FloatPixelRGBA{});
    TiltMask(KernelTest::Region(src, out, 0, 0, 4, 3), &other, flat, MaskMode::kMixOtherInverse, 1.0f);
    EXPECT_EQ(out.Row(2)[3].g, 0.8f);
    TiltMask(KernelTest::Region(src, out, 0, 0, 4, 3), &other, flat, MaskMode::kScale, 1.0f);
    EXPECT_EQ(out.Row(1)[1].r + out.Row(1)[1].a, 0.0f);
}

TEST(MaskModes, EveryModeAtHalfWeight) {
    // Pixel 65 of the upright shape has weight 0.5; pixel 50 weight 1.
    const FloatPixelRGBA s{0.2f, 1.4f, -0.2f, 0.8f}, o{1.0f, 0.0f, 0.5f, 0.0f}, d0{0.7f, 0.6f, 0.5f, 0.3f};
    struct Case {
        int mode;
        FloatPixelRGBA want;
    };
    // Tint at amount 0.5: c = (0.2, 1, 0, 0.8) clamped; T = c + (tint - c) / 2.
    const FloatPixelRGBA redT{0.425f, 0.5f, 0.0f, 0.4f}, blueT{0.1f, 0.5f, 0.5f, 0.4f};
    auto mix = [](FloatPixelRGBA a, FloatPixelRGBA b, float t) {
        return FloatPixelRGBA{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    const Case cases[] = {
        {1, {0.1f, 0.7f, -0.1f, 0.4f}},
        {2, {0.1f, 0.7f, -0.1f, 0.4f}},
        {3, mix(s, o, 0.5f)},
        {4, mix(s, o, 0.5f)},
        {5, {0.5f, 0.5f, 0.5f, 0.5f}},
        {6, {0.5f, 0.5f, 0.5f, 0.5f}},
        {7, mix(s, redT, 0.5f)},
        {8, mix(redT, s, 0.5f)},
        {9, {0.7f, 0.6f, 0.5f, 0.5f}},
        {10, {0.7f, 0.6f, 0.5f, 0.5f}},
        {11, {0.7f, 0.6f, 0.5f, 0.3f}},
        {12, mix(s, blueT, 0.5f)},
        {13, mix(blueT, s, 0.5f)},
        {14, {0.5f, 0.6f, 0.5f, 0.3f}},
        {15, {0.7f, 0.5f, 0.5f, 0.3f}},
        {16, {0.7f, 0.6f, 0.5f, 0.3f}},
    };
    for (const Case& c : cases) {
        FloatBufferRGBA src, oth, dst;
        Fill(src, 80, 21, s);
        Fill(oth, 80, 21, o);
        Fill(dst, 80, 21, d0);
        RectangleMask(KernelTest::Region(src, dst, 60, 20, 70, 21), &oth, Upright(), c.mode, 0.5f);
        const FloatPixelRGBA got = dst.Row(20)[65];
        EXPECT_NEAR(got.r, c.want.r, 1e-6) << "mode " << c.mode;
        EXPECT_NEAR(got.g, c.want.g, 1e-6) << "mode " << c.mode;
        EXPECT_NEAR(got.b, c.want.b, 1e-6) << "mode " << c.mode;
        EXPECT_NEAR(got.a, c.want.a, 1e-6) << "mode " << c.mode;
    }
    // Mode 7 at full amount and full weight: the overlay colour, alpha 0.
    FloatBufferRGBA img;
    Fill(img, 80, 21, s);
    RectangleMask(KernelTest::InPlace(img), nullptr, Upright(), MaskMode::kRedTintInside, 1.0f);
    EXPECT_NEAR(img.Row(20)[50].r, 0.65, 1e-7);
    EXPECT_EQ(img.Row(20)[50].g + img.Row(20)[50].a, 0.0f);
    EXPECT_EQ(img.Row(20)[75].g, s.g) << "weight 0 keeps the pixel";
    // Without an other image, modes 3 and 4 copy the source.
    FloatBufferRGBA out;
    Fill(out, 80, 21, FloatPixelRGBA{});
    EllipseMask(KernelTest::Region(img, out, 0, 0, 80, 21), nullptr, Upright(), MaskMode::kMixOther, 1.0f);
    EXPECT_TRUE(std::memcmp(out.Row(20), img.Row(20), 80 * 16) == 0);
}

TEST(MaskModes, OutOfRangeModesTouchNothing) {
    FloatBufferRGBA img, ref;
    Fill(img, 9, 9, FloatPixelRGBA{0.1f, 0.2f, 0.3f, 0.4f});
    Fill(ref, 9, 9, FloatPixelRGBA{0.1f, 0.2f, 0.3f, 0.4f});
    const KernelRegion r = KernelTest::InPlace(img);
    for (int mode : {0, -1, 17}) {
        RectangleMask(r, nullptr, Upright(), mode, 1.0f);
        EllipseMask(r, nullptr, Upright(), mode, 1.0f);
    }
    EdgeMask(r, nullptr, MaskRing{}, 12, 1.0f);
    TiltMask(r, nullptr, MaskRamps{}, 14, 1.0f);
    EXPECT_TRUE(KernelTest::SameBytes(img, ref));
}

TEST(MaskModes, SameBytesOnAnyThreadCountAndOnlyInsideTheRectangle) {
    FloatBufferRGBA src;
    Fill(src, 31, 45, [](int x, int y) { return FloatPixelRGBA{x * 0.03f, y * 0.02f, 0.5f, 1.0f}; });
    MaskShape s = Upright();
    s.p1x = 20;
    s.aspect = 1.3;
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { RectangleMask(r, nullptr, s, 7, 0.8f); });
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { EllipseMask(r, nullptr, s, 13, 0.8f); });
    MaskRing ring;
    ring.centreX = 15;
    ring.centreY = 20;
    ring.inner = 3;
    ring.outer = 12;
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { EdgeMask(r, nullptr, ring, 2, 1.0f); });
    MaskRamps t;
    t.ax = 3, t.ay = 4, t.a2x = 20, t.a2y = 30;
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { TiltMask(r, nullptr, t, 10, 1.0f); });
}

}  // namespace
