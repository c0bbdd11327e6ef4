// The mask shape weights: text, and on the card the weights across the band against the curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "render/gpu/LowLevelShader.h"
#include "tests/support/GpuHarness.h"
#include "tests/support/KernelTestImages.h"
#include "tests/support/ShaderText.h"

namespace {

using Body = std::function<void(LowLevelShader&)>;

using ShaderText::Has;
using ShaderText::Lines;

std::string Appended(const Body& call) { return ShaderText::Emit(call).text; }

// A 21 x 21 image whose centre texel is the mask centre and whose border texels' centres lie on the
// outer edge: u = (x - 10) / 10 at texel x.
constexpr double kFrame[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0, 0, -1.05, -1.05, 0, 1};

// The curves over the band coordinate d.
double Weight(int type, double d, bool invert) {
    if (type <= 1) {
        if (invert) d = std::clamp(1.0 - d, 0.0, 1.0);
        return std::exp2((type == 0 ? -8.0 : -4.0) * d * d);
    }
    d = std::clamp(d, 0.0, 1.0);
    if (invert) d = 1.0 - d;
    const double c = std::cos(d * M_PI / 2);
    if (type == 2) return c * c;
    if (type == 3) return c * c * c;
    return std::pow(1.0 - d, 2.0 * d);
}

}  // namespace

TEST(MaskPrograms, Text) {
    const std::string rect = Appended([](LowLevelShader& s) { s.EmitMaskRectangle(kFrame, 0.0, 1.0, false, 4); });
    EXPECT_EQ(rect.rfind("DPH t1.x, tc, { 0.100000, 0.000000, 0.000000, -1.050000 };\n"
                         "DPH t1.y, tc, { 0.000000, 0.100000, 0.000000, -1.050000 };\nABS t1, t1;\n"
                         "SUB t1, t1, { 0.001000, 0.999000, 0., 0. };\nMAX t1, t1, 0.0;\n"
                         "MUL t1, t1, { 1.001001, 1000.000000, 1., 1. };\n",
                         0),
              0u);
    // Lines by falloff type without and with invert: rectangle 8 common, ellipse 13.
    const int rectLines[2][6] = {{10, 10, 13, 14, 13, 8}, {14, 14, 14, 15, 14, 8}};
    const int ellipseLines[2][6] = {{17, 17, 17, 18, 17, 14}, {18, 18, 18, 19, 18, 15}};
    for (int inv = 0; inv < 2; ++inv)
        for (int type = 0; type < 6; ++type) {
            EXPECT_EQ(Lines(Appended([&](LowLevelShader& s) { s.EmitMaskRectangle(kFrame, 0.5, 0.5, inv, type); })),
                      rectLines[inv][type])
                << type << " " << inv;
            EXPECT_EQ(Lines(Appended([&](LowLevelShader& s) { s.EmitMaskEllipse(kFrame, 0.5, 0.5, inv, type); })),
                      ellipseLines[inv][type])
                << type << " " << inv;
        }
    EXPECT_TRUE(Has(Appended([](LowLevelShader& s) { s.EmitMaskEllipse(kFrame, 0.5, 0.5, false, 4); }),
                    "LRP t1, t1.xxxx, 0.500000, 0.500000;\n"));
    EXPECT_TRUE(Has(Appended([](LowLevelShader& s) { s.EmitMaskEllipse(kFrame, 0.2, 0.6, false, 4); }),
                    "LRP t1, t1.yyyy, 0.600000, 0.200000;\n"));
}

TEST(MaskProgramsOnCard, WeightsAcrossTheBand) {
    GpuHarness::Device dev;
    dev.gl.SetFloat32(true);
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    FloatBufferRGBA src, out;
    KernelTest::Fill(src, 21, 21, FloatPixelRGBA{0.3f, 0.3f, 0.3f, 1.0f});
    for (const bool ellipse : {false, true})
        for (const bool invert : {false, true})
            for (int type = 0; type < 5; ++type) {
                SCOPED_TRACE(testing::Message() << (ellipse ? "ellipse" : "rectangle") << " type " << type
                                                << (invert ? " inverted" : ""));
                LowLevelShader s;
                s.BeginProgram(0, 4, true, false, 1.0);
                if (ellipse) s.EmitMaskEllipse(kFrame, 0.5, 0.5, invert, type);
                else s.EmitMaskRectangle(kFrame, 0.5, 0.5, invert, type);
                s.Append("MOV t0, t1;\n", 2);
                s.EndProgram(false, false, false);
                ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, s.Text(), src, out));
                // Along the centre row from the centre to the outer edge (d 0 to 1), and for the
                // rectangle the corner texel (18, 18), where both overshoots count (d^2 = 0.72).
                for (int x = 10; x <= 20; ++x) {
                    const double d = std::max(std::fabs((x - 10) / 10.0) - 0.5, 0.0) / 0.5;
                    EXPECT_NEAR(out.Row(10)[x].r, Weight(type, d, invert), 2e-3) << "x " << x;
                }
                if (!ellipse) {
                    EXPECT_NEAR(out.Row(18)[18].g, Weight(type, std::sqrt(0.72), invert), 2e-3);
                }
            }
}
