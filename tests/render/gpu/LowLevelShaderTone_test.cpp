// The tone, range, HSL and maximum generators: their printed lines and counts, and the worked values
// of their programs on the card.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "render/gpu/LowLevelShader.h"
#include "tests/support/GpuHarness.h"
#include "tests/support/KernelTestImages.h"
#include "tests/support/ShaderText.h"

namespace {

using Body = std::function<void(LowLevelShader&)>;
using ShaderText::Appended;
using ShaderText::Emit;
using ShaderText::Lines;

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

const std::array<double, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

TEST(ToneGenerators, LinesAndCounts) {
    struct Case {
        const char* what;
        Body body;
        int lines;
    };
    const std::vector<Case> cases = {
        {"polarizer", [](LowLevelShader& s) { s.EmitPolarizer(0.5, 0.35); }, 4},
        {"perceptual lift", [](LowLevelShader& s) { s.EmitPerceptualLift(3.0, 0.1, 0.0, -0.1); }, 10},
        {"shoulder", [](LowLevelShader& s) { s.EmitShoulder(0.8, 1.2, 1.0); }, 12},
        {"fill light", [](LowLevelShader& s) { s.EmitFillLight(0.0, 2.0, 1.0, 1.0, 1.0); }, 6},
        {"three-strip", [](LowLevelShader& s) { s.EmitThreeStripProcess(0.0); }, 12},
        {"three-way at full amount", [](LowLevelShader& s) { s.EmitThreeWayCC(0.3, 0.5, 0.7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.0); }, 14},
        {"three-way below full", [](LowLevelShader& s) { s.EmitThreeWayCC(0.3, 0.5, 0.7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.999); }, 15},
        {"ramp below", [](LowLevelShader& s) { s.EmitRampBelow(0.5); }, 2},
        {"ramp band", [](LowLevelShader& s) { s.EmitRampBand(0.5); }, 4},
        {"ramp above", [](LowLevelShader& s) { s.EmitRampAbove(0.5); }, 2},
        {"desaturate range", [](LowLevelShader& s) { s.EmitDesaturateRange(0.3, 0.5, 0.7, kIdentity, kIdentity, kIdentity); }, 23},
        {"RGB to HSL (declares t4)", [](LowLevelShader& s) { s.EmitRGBToHSL(); }, 31},
        {"HSL to RGB", [](LowLevelShader& s) { s.EmitHSLToRGB(); }, 35},
        {"lightness", [](LowLevelShader& s) { s.EmitLightness(); }, 6},
        {"LGG2 neutral", [](LowLevelShader& s) { s.EmitLGG2(1.0, 1.0, 1.0); }, 1},
        {"LGG2 above and below 1", [](LowLevelShader& s) { s.EmitLGG2(2.0, 0.5, 1.0); }, 1 + 12 + 17},
        {"auto shoulder (declares t4)", [](LowLevelShader& s) { s.EmitAutoShoulder(1.0); }, 24},
        {"max reduce", [](LowLevelShader& s) { s.EmitMaxReduce(8.0, 6.0); }, 58},
    };
    for (const Case& c : cases) {
        const Appended a = Emit(c.body);
        EXPECT_EQ(Lines(a.text), c.lines) << c.what << "\n" << a.text;
        EXPECT_EQ(a.units, 2 * c.lines) << c.what;
    }
}

TEST(ToneGenerators, WorkedPrints) {
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitPolarizer(0.25, 0.35); }).text, "LRP t0, 0.35000, t1, t0;"));
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitPerceptualLift(3.0, 0, 0, 0); }).text,
                    "MOV t1, { 0.33333, 3.00000, 0.0, 0.0 };"));
    // A brightest value not above the start squeezes into a range of 0.001.
    const std::string shoulder = Emit([](LowLevelShader& s) { s.EmitShoulder(1.0, 0.5, 1.0); }).text;
    EXPECT_TRUE(Has(shoulder, "MUL t0, t0, 1000.00000;"));
    EXPECT_TRUE(Has(shoulder, "MAD t0, t0, 0.00100, 1.00000;"));
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitFillLight(0.0, 1.0, 1.0, 1.0, 1.0); }).text, "MUL t1, t0, 1000.00000;"));
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitFillLight(0.5, 1.0, 1.0, 1.0, 1.0); }).text,
                    "MAD t1, t1, { 0.0000, 0.0000, 0.0000, 1. }, 1.0;"));
    const std::string strip0 = Emit([](LowLevelShader& s) { s.EmitThreeStripProcess(0.0); }).text;
    EXPECT_TRUE(Has(strip0, "MOV t3, 1.000000;"));
    EXPECT_TRUE(Has(strip0, "MUL t1, t1, 2.77778;"));
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitThreeStripProcess(1.0); }).text, "MOV t3, 0.500000;"));
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitThreeStripProcess(-1.0); }).text, "MOV t3, 2.000000;"));

    // Thresholds of 0 and below are written 0.00010; the shadow factor is then 10000.
    const std::string cc = Emit([](LowLevelShader& s) { s.EmitThreeWayCC(0.0, -1.0, 1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.0); }).text;
    EXPECT_TRUE(Has(cc, "SUB t2, t1, 0.00010;"));
    EXPECT_TRUE(Has(cc, "SUB t2, 0.00010, t1;"));
    EXPECT_TRUE(Has(cc, "MUL_SAT t3.xz, t2, { 10000.00000, 1.0, 1.00000, 1.0 };")) << cc;
    EXPECT_TRUE(Has(cc, "LRP t0, t3.zzzz, t2, t1;"));
    // midCentre of 1 or more: k2 is -1.
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitThreeWayCC(0.3, 1.0, 0.7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.0); }).text,
                    "MUL_SAT t3, t3, { 1.00000, -1.00000, 1.0, 1.0 };"));
    // The desaturate range takes its thresholds as given: shadowEnd 0 gives k3 = 1.0 and prints 0.
    const std::string ds = Emit([](LowLevelShader& s) { s.EmitDesaturateRange(0.0, 0.5, 1.0, kIdentity, kIdentity, kIdentity); }).text;
    EXPECT_TRUE(Has(ds, "SUB t2, 0.00000, t1;"));
    EXPECT_TRUE(Has(ds, "MUL_SAT t3.xz, t2, { 1.00000, 1.0, 1.00000, 1.0 };")) << ds;
    EXPECT_TRUE(Has(ds, "DPH t2.x, t0, { 1.00000, 0.00000, 0.00000, 0.00000 };"));

    // Declarations follow the count: a second conversion or a program with t4 declares nothing more.
    LowLevelShader s;
    s.BeginProgram(0, 4, true, false, 1.0);
    s.EmitRGBToHSL();
    s.EmitRGBToHSL();
    s.EmitAutoShoulder(1.0);
    size_t declarations = 0;
    for (size_t at = s.Text().find("TEMP t4;"); at != std::string::npos; at = s.Text().find("TEMP t4;", at + 1)) ++declarations;
    EXPECT_EQ(declarations, 1u);
    EXPECT_EQ(s.TempsDeclared(), 5);
    s.NewTemp();
    EXPECT_EQ(s.TempsDeclared(), 6);
    EXPECT_NE(s.Text().find("TEMP t5;\n"), std::string::npos);
}

// ---- Worked values on the card.

namespace {

struct FloatDevice : GpuHarness::Device {
    FloatDevice() { gl.SetFloat32(true); }
};

// Runs `body` over one row of pixels and returns the result row.
std::vector<FloatPixelRGBA> RunRow(OGLContext& gl, const Body& body, const std::vector<FloatPixelRGBA>& pixels, int temps = 4,
                                const GpuHarness::PassSetup& setup = {}) {
    FloatBufferRGBA in, out;
    KernelTest::Fill(in, static_cast<int>(pixels.size()), 1, [&](int x, int) { return pixels[static_cast<size_t>(x)]; });
    LowLevelShader s;
    s.BeginProgram(0, temps, true, false, 1.0);
    body(s);
    s.EndProgram(false, false, false);
    EXPECT_TRUE(GpuHarness::RunProgram(gl, s.Text(), in, out, setup));
    return {out.Row(0), out.Row(0) + out.width};
}

FloatPixelRGBA Grey(float v) { return {v, v, v, 1.0f}; }

}  // namespace

TEST(ToneGeneratorsOnCard, WorkedValues) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d.session);
    ASSERT_TRUE(d.usable);
    OGLContext& gl = d.gl;
    constexpr float kEps = 2e-4f;

    // Polarizer, tint 0.5 and strength 1: grey 0.5 becomes (0, 0.5, 0.5, 0); strength 0 changes nothing.
    auto p = RunRow(gl, [](LowLevelShader& s) { s.EmitPolarizer(0.5, 1.0); }, {Grey(0.5f)});
    EXPECT_NEAR(p[0].r, 0.0f, kEps);
    EXPECT_NEAR(p[0].g, 0.5f, kEps);
    EXPECT_NEAR(p[0].b, 0.5f, kEps);
    EXPECT_NEAR(p[0].a, 0.0f, kEps);
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitPolarizer(0.3, 0.0); }, {{0.2f, 0.4f, 0.7f, 0.9f}});
    EXPECT_NEAR(p[0].b, 0.7f, kEps);
    EXPECT_NEAR(p[0].a, 0.9f, kEps);

    // Shoulder from 0.8 to 1.2 at full amount: 1.2 -> 1.0, 2.0 -> 1.1, values below the start stay.
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitShoulder(0.8, 1.2, 1.0); }, {Grey(1.2f), Grey(2.0f), Grey(0.5f)});
    EXPECT_NEAR(p[0].r, 1.0f, kEps);
    EXPECT_NEAR(p[1].g, 1.1f, kEps);
    EXPECT_NEAR(p[2].b, 0.5f, kEps);

    // Perceptual lift: zero lifts give max(c, 1e-6) back; negative values rise to 1e-6.
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitPerceptualLift(2.5, 0, 0, 0); }, {{0.3f, -0.2f, 0.8f, 1.0f}});
    EXPECT_NEAR(p[0].r, 0.3f, 1e-3f);
    EXPECT_NEAR(p[0].g, 0.0f, 1e-5f);
    EXPECT_NEAR(p[0].b, 0.8f, 1e-3f);

    // Fill light: at the range the weight is 0; below it the gain fades in as (1 - c / range)^2.
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitFillLight(0.5, 2.0, 1.0, 0.5, 1.0); }, {Grey(0.5f), Grey(0.25f)});
    EXPECT_NEAR(p[0].r, 0.5f, kEps);
    EXPECT_NEAR(p[1].r, 0.25f * (1.0f + 0.25f * (2.0f - 1.0f)), kEps);
    EXPECT_NEAR(p[1].g, 0.25f, kEps) << "strength x colour = 1: unchanged";

    // Three-strip: 18 % grey lightness stays; contrast 1 (e = 0.5) lifts 0.09 by (0.5)^-0.5.
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitThreeStripProcess(1.0); }, {Grey(0.18f), Grey(0.09f), Grey(0.0f)});
    EXPECT_NEAR(p[0].r, 0.18f, kEps);
    EXPECT_NEAR(p[1].r, 0.09f * std::pow(0.5f, -0.5f), kEps);
    EXPECT_NEAR(p[2].r, 0.0f, kEps);

    // Ramps at 0.5: v 0.25 gives below 0.5, band 0.5, above 0; v 0.75 gives 0, 0.5, 0.5.
    const struct {
        Body ramp;
        float at25, at75;
    } ramps[] = {{[](LowLevelShader& s) { s.EmitRampBelow(0.5); }, 0.5f, 0.0f},
                 {[](LowLevelShader& s) { s.EmitRampBand(0.5); }, 0.5f, 0.5f},
                 {[](LowLevelShader& s) { s.EmitRampAbove(0.5); }, 0.0f, 0.5f}};
    for (const auto& r : ramps) {
        p = RunRow(gl, r.ramp, {Grey(0.25f), Grey(0.75f)});
        EXPECT_NEAR(p[0].r, r.at25, kEps);
        EXPECT_NEAR(p[1].r, r.at75, kEps);
    }

    // LGG2: g = 2 maps 0.25 to 0.46875 and 4 to 1.5; g = 0.5 maps 0.25 to 0.0982 and 2 to 4; 0 and 1 stay.
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitLGG2(2.0, 0.5, 1.0); }, {Grey(0.25f), {4.0f, 2.0f, 0.3f, 1.0f}, Grey(1.0f), Grey(0.0f)});
    EXPECT_NEAR(p[0].r, 0.46875f, kEps);
    EXPECT_NEAR(p[1].r, 1.5f, kEps);
    EXPECT_NEAR(p[0].g, 0.0982f, 1e-3f);
    EXPECT_NEAR(p[1].g, 4.0f, 1e-3f);
    EXPECT_NEAR(p[1].b, 0.3f, kEps);
    EXPECT_NEAR(p[2].r, 1.0f, kEps);
    EXPECT_NEAR(p[2].g, 1.0f, kEps);
    EXPECT_NEAR(p[3].r, 0.0f, 1e-3f);

    // HSL: pure red is hue 1, saturation 1, lightness 0.5, and comes back; greys keep their level.
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitRGBToHSL(); }, {{1.0f, 0.0f, 0.0f, 1.0f}, Grey(0.3f), {0.2f, 0.6f, 0.4f, 1.0f}});
    EXPECT_NEAR(p[0].r, 1.0f, kEps);
    EXPECT_NEAR(p[0].g, 1.0f, kEps);
    EXPECT_NEAR(p[0].b, 0.5f, kEps);
    EXPECT_NEAR(p[1].r, 0.0f, kEps);
    EXPECT_NEAR(p[1].g, 0.0f, kEps);
    EXPECT_NEAR(p[1].b, 0.3f, kEps);
    EXPECT_NEAR(p[2].r, 5.0f / 12.0f, kEps) << "green maximum: ((B - R) / d + 2) / 6";
    p = RunRow(gl, [](LowLevelShader& s) { s.EmitRGBToHSL(); s.EmitHSLToRGB(); },
            {{1.0f, 0.0f, 0.0f, 1.0f}, Grey(0.3f), {0.2f, 0.6f, 0.4f, 1.0f}});
    for (const auto& [got, want] : {std::pair{p[0], FloatPixelRGBA{1, 0, 0, 1}}, {p[1], Grey(0.3f)}, {p[2], FloatPixelRGBA{0.2f, 0.6f, 0.4f, 1}}}) {
        EXPECT_NEAR(got.r, want.r, kEps);
        EXPECT_NEAR(got.g, want.g, kEps);
        EXPECT_NEAR(got.b, want.b, kEps);
    }
}

TEST(ToneGeneratorsOnCard, AutoShoulderFollowsTheMaximum) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d.session);
    ASSERT_TRUE(d.usable);
    // The input unit holds the maximum at texel (0, 0), unit 1 the image.
    struct Case {
        float maximum, x, want;
    };
    for (const Case& c : {Case{1.5f, 1.5f, 0.96875f}, Case{1.5f, 0.7f, 0.7f}, Case{2.5f, 2.0f, 0.9375f},
                          Case{0.8f, 0.9f, 0.9f}}) {
        SCOPED_TRACE(testing::Message() << "maximum " << c.maximum << ", value " << c.x);
        FloatBufferRGBA image;
        KernelTest::Fill(image, 2, 1, FloatPixelRGBA{c.x, c.x, c.x, 1.0f});
        GpuHarness::PassSetup setup;
        setup.textures = {{1, &image}};
        const auto p = RunRow(d.gl, [](LowLevelShader& s) { s.EmitAutoShoulder(1.0); },
                           {{c.maximum, 0.1f, 0.2f, 1.0f}, Grey(0.0f)}, 4, setup);
        EXPECT_NEAR(p[1].r, c.want, 2e-4f);
    }
}

// A target larger than the image holds stale texels beyond it: the reduction never reads them.
TEST(ToneGeneratorsOnCard, MaxReduceReadsOnlyTheImage) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d.session);
    ASSERT_TRUE(d.usable);
    // An 8 x 6 texture of which the image is the 5 x 4 corner; the rest holds 9.0.
    FloatBufferRGBA level, out;
    KernelTest::Fill(level, 8, 6, [](int x, int y) {
        if (x >= 5 || y >= 4) return FloatPixelRGBA{9.0f, 9.0f, 9.0f, 9.0f};
        const float v = 0.1f * static_cast<float>(x + y);
        return FloatPixelRGBA{v, -1.0f, v * 0.5f, 1.0f};
    });
    LowLevelShader s;
    s.BeginProgram(0, 4, false, false, 1.0);
    s.EmitMaxReduce(5.0, 4.0);
    s.EndProgram(false, false, false);
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, s.Text(), level, out));
    // Output (0, 0) covers columns 0..3, (1, 0) columns 4..7 of which only column 4 is image.
    EXPECT_NEAR(out.Row(0)[0].r, 0.6f, 1e-5f);
    EXPECT_NEAR(out.Row(0)[1].r, 0.7f, 1e-5f);
    EXPECT_EQ(out.Row(0)[1].g, 0.0f) << "negative values never count: the maximum starts at 0";
    EXPECT_NEAR(out.Row(0)[1].b, 0.35f, 1e-5f);
}
