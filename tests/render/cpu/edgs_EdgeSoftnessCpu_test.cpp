// EdgeSoftness: sharp inside its circle, blurred outside, and the panel picture's red overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/render/cpu/ReducedPassTools.h"

namespace {

using namespace ReducedTest;

constexpr int kW = 60, kH = 40;

FloatPixelRGBA Stripes(int x, int y) {
    const float v = (x / 3 + y / 4) % 2 ? 0.9f : 0.1f;
    return {v, 0.5f * v, 1.0f - v, 1.0f};
}

bool Same(const FloatPixelRGBA& a, const FloatPixelRGBA& b) { return std::memcmp(&a, &b, 16) == 0; }
// Equal but for the rounding of a mix at weight 1 (s + (o - s) x 1).
bool Near(const FloatPixelRGBA& a, const FloatPixelRGBA& b) {
    return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f && std::fabs(a.a - b.a) < 1e-6f;
}

// Distance from the centre (0, 0 percent: the middle) in pixels, and the outer radius of values
// 4 = radius: half the diagonal times the radius value.
double Distance(int x, int y) { return std::hypot(x - kW / 2.0, y - kH / 2.0); }
double OuterRadius(double radius) { return radius * 0.5 * std::hypot(kW, kH); }

// Outside the outer radius the picture carries one blur of the full size, taken from the unsoftened
// picture (the rings' blurs do not add up), whatever the ring count; inside the sharp disc it is untouched.
TEST(EdgeSoftnessRender, SharpInsideOneFullBlurOutside) {
    Renderer renderer(kEditorBandBudget);
    FloatBufferRGBA picture, out;
    Picture(picture, kW, kH, Stripes);
    struct Case {
        double size, quality, spread;
    };
    for (const Case& c : {Case{8, 3, 0.5}, Case{27, 3, 0.3}, Case{40, 0, 0}, Case{40, -2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.quality << " " << c.spread);
        auto tool = Make('edgs', {c.size, c.quality, 0, 0, 0.5, c.spread});
        renderer.RenderWhole(*tool, picture, out);
        FloatBufferRGBA blur;
        Blurred(picture, c.size * 0.01, false, false, blur);
        const double outer = OuterRadius(0.5);
        const int rings = std::max(1, static_cast<int>(c.quality));
        // The sharp disc's soft edge reaches three ring widths inwards from the first ring.
        const double ringWidth = outer * c.spread / rings;
        const double sharp = outer - outer * c.spread + ringWidth - 4 * ringWidth - 1;
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const double d = Distance(x, y);
                if (d > outer + 1) {
                    ++outside;
                    ASSERT_TRUE(Same(out.Row(y)[x], blur.Row(y)[x])) << x << "," << y;
                } else if (d < sharp) {
                    ++inside;
                    ASSERT_TRUE(Near(out.Row(y)[x], picture.Row(y)[x])) << x << "," << y;
                }
            }
        EXPECT_GT(outside, 100);
        if (c.spread <= 0.3) {
            EXPECT_GT(inside, 20);
        }
    }
}

// The tool panel's picture draws the softening zone in red over the picture instead of blurring:
// untouched within the inner radius, the overlay colour with alpha 0 beyond the outer one.
TEST(EdgeSoftnessRender, PanelPictureShowsTheZone) {
    Renderer renderer(kEditorBandBudget);
    FloatBufferRGBA picture, out;
    Picture(picture, kW, kH, Stripes);
    auto tool = Make('edgs', {20, 3, 0, 0, 0.5, 0.5});
    tool->thumbnailFlags = 1;
    renderer.RenderWhole(*tool, picture, out);
    const double outer = OuterRadius(0.5), inner = outer * 0.5;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double d = Distance(x, y);
            if (d < inner - 1) {
                ASSERT_TRUE(Same(out.Row(y)[x], picture.Row(y)[x])) << x << "," << y;
            }
            if (d > outer + 1) {
                ASSERT_TRUE(Near(out.Row(y)[x], FloatPixelRGBA{0.65f, 0, 0, 0})) << x << "," << y;
            }
        }

    // Rows stored bottom first: the picture stored the other way up shows the zone on the same
    // picture rows (row y of one is row H - 1 - y of the other).
    FloatBufferRGBA upside, flipped;
    Picture(upside, kW, kH, [&](int x, int y) { return picture.Row(kH - 1 - y)[x]; });
    auto down = Make('edgs', {20, 3, 0, 20, 0.3, 0.5});
    down->thumbnailFlags = 1;
    renderer.RenderWhole(*down, picture, out);
    renderer.pipeline.rowsAscending = 1;
    renderer.RenderWhole(*down, upside, flipped);
    renderer.pipeline.rowsAscending = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_TRUE(Near(flipped.Row(kH - 1 - y)[x], out.Row(y)[x])) << x << "," << y;
}

// A blur size of 0 or below (or NaN) has nothing to soften toward: the picture is left as it was,
// whole and band by band.
TEST(EdgeSoftnessRender, NoBlurSizeLeavesThePicture) {
    Renderer renderer(kW * 8);
    FloatBufferRGBA picture, out;
    Picture(picture, kW, kH, Stripes);
    for (double size : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        auto tool = Make('edgs', {size, 3, 0, 0, 0.5, 0.5});
        renderer.RenderWhole(*tool, picture, out);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_TRUE(Same(out.Row(y)[x], picture.Row(y)[x])) << size;
        renderer.RenderTiled(*tool, picture, out);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_TRUE(Same(out.Row(y)[x], picture.Row(y)[x])) << size;
    }
}

}  // namespace
