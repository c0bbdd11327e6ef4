// The HSL programs: their text and counts, temporaries declared once whatever writes them, and on
// the card the conversions against an independent HSL and the ranged correction against the
// processor's kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CpuRender/CpuKeys.h"
#include "CpuRender/HslColor.h"
#include "CpuRender/HslRangeTable.h"
#include "render/gpu/LowLevelShader.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ShaderText.h"

namespace {

using namespace DeviceTest;
using ShaderText::Appended;
using ShaderText::Emit;
using ShaderText::Has;
using ShaderText::Lines;

int Occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

const double kZero[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// Four writers drawn at random from every one that declares temporaries, in one program.
std::string RandomProgram(std::mt19937& rng) {
    static const double some[8] = {0, 0.3, 0, 0, 0, 0, 0, 0};
    static const float range[4] = {0.2f, 0.3f, 0.6f, 0.7f};
    static const double frame[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0, 0, -1, -1, 0, 1};
    static const std::vector<Body> writers = {
        [](LowLevelShader& s) { s.EmitRGBToHSL(); },
        [](LowLevelShader& s) { s.EmitHSLToRGB(); },
        [](LowLevelShader& s) { s.EmitLightness(); },
        [](LowLevelShader& s) { s.EmitRangedHSL(0.1, some, some, some, 3, 256, 256, 2.2f); },
        [](LowLevelShader& s) { s.EmitPop(0.4); },
        [](LowLevelShader& s) { s.EmitPop(-0.4); },
        [](LowLevelShader& s) { s.EmitLGG2(2.0, 0.5, 1.0); },
        [](LowLevelShader& s) { s.EmitSkinOverlay(64, 48, 1.0); },
        [](LowLevelShader& s) { s.EmitKeyerMatte(0.1f, range, range, range, 3, 256, 256, 2, 0, 1.5, 0, false); },
        [](LowLevelShader& s) { s.EmitMaskEllipse(frame, 0.4, 0.6, false, 4); },
        [](LowLevelShader& s) { s.NewTemp(); },
    };
    return Program([&](LowLevelShader& s) {
        for (int k = 0; k < 4; ++k) writers[rng() % writers.size()](s);
    });
}

}  // namespace

TEST(HslPrograms, TemporariesAreDeclaredOnce) {
    // The first conversion declares t4, the second nothing.
    const Appended twice = Emit([](LowLevelShader& s) {
        s.EmitRGBToHSL();
        s.EmitHSLToRGB();
        s.EmitRGBToHSL();
    });
    EXPECT_EQ(Occurrences(twice.text, "TEMP t4;\n"), 1);
    EXPECT_EQ(twice.text.rfind("TEMP", 0), 0u) << "the declaration leads";
    EXPECT_EQ(twice.units, 2 + 60 + 70 + 60);
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitLightness(); }).units, 12);

    // A program begun with more temporaries, or one where another writer declared them, gets none.
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitRGBToHSL(); }, 6).units, 60);
    const Appended ranged = Emit([](LowLevelShader& s) {
        s.NewTemp();
        s.NewTemp();
        s.EmitRangedHSL(0.0, kZero, kZero, kZero, 3, 256, 256, 2.2f);
    });
    for (const char* t : {"TEMP t4;", "TEMP t5;", "TEMP t6;", "TEMP t7;"}) EXPECT_EQ(Occurrences(ranged.text, t), 1) << t;

    // Random sequences of the writers sharing one program: every temporary at most once.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 50; ++trial) {
        const std::string text = RandomProgram(rng);
        for (int t = 4; t < 12; ++t)
            EXPECT_LE(Occurrences(text, "TEMP t" + std::to_string(t) + ";"), 1) << text;
    }
}

TEST(HslPrograms, ConversionText) {
    const Appended to = Emit([](LowLevelShader& s) { s.EmitRGBToHSL(); });
    EXPECT_EQ(Lines(to.text), 31);
    EXPECT_TRUE(Has(to.text, "TEMP t4;\nMIN t1, t0.xxxx, t0.yyyy;\nMIN t1, t1, t0.zzzz;\n"));
    EXPECT_TRUE(Has(to.text, "ADD t2, { .16666, 0.5, .83333, 0. }, t3;\n"));
    EXPECT_TRUE(Has(to.text, "SUB t2, t1.xxxx, t1.wwww;\nCMP t0.xy, t2, t0, 0.0;\n"));
    const Appended back = Emit([](LowLevelShader& s) { s.EmitHSLToRGB(); });
    EXPECT_EQ(Lines(back.text), 35);
    EXPECT_EQ(back.units, 70);
    EXPECT_EQ(back.text.substr(0, 26), "MUL t1, t0.zzzz, t0.yyyy;\n");
    EXPECT_EQ(Occurrences(back.text, "CMP t0, t3, t0, t2;\n"), 5);
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitLightness(); }).text,
              "MIN t1, t0.xxxx, t0.yyyy;\nMIN t1, t1, t0.zzzz;\nMAX t2, t0.xxxx, t0.yyyy;\nMAX t2, t2, t0.zzzz;\n"
              "ADD t2, t1, t2;\nMUL_SAT t0, t2, 0.5;\n");
}

TEST(HslPrograms, RangedText) {
    // No band and no offset: normalise, convert, restore, clamp; no lookup and no gamma.
    const Appended none = Emit([](LowLevelShader& s) { s.EmitRangedHSL(0.0, kZero, kZero, kZero, 3, 256, 256, 2.2f); });
    EXPECT_FALSE(Has(none.text, "TEX"));
    EXPECT_FALSE(Has(none.text, "POW"));
    EXPECT_TRUE(Has(none.text, "MOV t0, t6;\nMAX t0, t0, 0.0;\n"));
    EXPECT_EQ(none.units, 2 * (4 + 6 + 30 + 1 + 1));

    // Only the offset: shifted, wrapped once each way, converted back and scaled by t7.
    const Appended offset = Emit([](LowLevelShader& s) { s.EmitRangedHSL(0.25, kZero, kZero, kZero, 3, 256, 256, 2.2f); });
    EXPECT_FALSE(Has(offset.text, "TEX"));
    EXPECT_TRUE(Has(offset.text, "ADD t0.x, t0.x, 0.25000;\nADD t1, t0, 1.0;\nSUB t2, t0, 1.0;\n"));
    EXPECT_TRUE(Has(offset.text, "CMP t0, t3, t0, t2;\nMUL t0, t0, t7;\nMAX t0, t0, 0.0;\n"));

    // Only saturation: the table is read, the luma and the blend written, the lightness block not.
    const double sat[8] = {0, 0, 0.5, 0, 0, 0, 0, 0};
    const Appended s = Emit([&](LowLevelShader& b) { b.EmitRangedHSL(0.0, kZero, sat, kZero, 3, 256, 256, 2.2f); });
    EXPECT_TRUE(Has(s.text,
                    "MUL t1, t0.x, 32.;\nMIN t1, t1, 31.99609;\nFLR t5, t1;\nSUB t2, t1, t5;\nADD t1.y, t5, 0.5;\nMUL t1.x, t2, 256.;\n"
                    "MOV t4, {0.0, 32., 0.0, 0.0};\nADD t2, t1, t4;\nADD t3, t2, t4;\n"
                    "TEX t1, t1, texture[3], RECT;\nTEX t2, t2, texture[3], RECT;\nTEX t3, t3, texture[3], RECT;\n"));
    EXPECT_TRUE(Has(s.text, "MOV t0, t6;\n"));
    EXPECT_TRUE(Has(s.text, "DP3 t1, t0, { 0.2126, 0.7152, 0.0722, 0.};\n"));
    EXPECT_TRUE(Has(s.text, "ADD t2, t4.y, 1.0;\nMAX t2, t2, 0.0;\nLRP t0, t2, t0, t1;\n"));
    EXPECT_FALSE(Has(s.text, "RSQ"));
    // The inverse gamma after the blend clamps first: a negative channel has no power.
    EXPECT_TRUE(Has(s.text, "LRP t0, t2, t0, t1;\nMAX t0.xyz, t0, 0.0;\nMOV t1, 0.45455;\n"));

    // Lightness at gamma 1: no gamma lines, the POW line still written.
    const Appended l = Emit([&](LowLevelShader& b) { b.EmitRangedHSL(0.0, kZero, kZero, sat, 2, 256, 256, 1.0f); });
    EXPECT_TRUE(Has(l.text, "POW t3, t1.x, 1.00000.x;\n"));
    EXPECT_TRUE(Has(l.text, "MUL t3, t3.x, {0.04000, 0.08000, 0.0};\n"));
    EXPECT_EQ(Occurrences(l.text, "POW"), 1);

    // NaN counts as a change.
    double nan[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    nan[5] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(Has(Emit([&](LowLevelShader& b) { b.EmitRangedHSL(0.0, nan, kZero, kZero, 3, 256, 256, 2.2f); }).text,
                    "MUL t0, t0, t7;\n"));
}

TEST(HslPrograms, PopText) {
    const Appended soft = Emit([](LowLevelShader& s) { s.EmitPop(-1.0); });
    EXPECT_TRUE(Has(soft.text, "TEX t1, fragment.texcoord[0], texture[1], RECT;\n"));
    EXPECT_TRUE(Has(soft.text, "MUL t2, t2, 0.95000;\nLRP t0, t2, t0, t1;\n"));
    EXPECT_FALSE(Has(soft.text, "TEMP"));
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitPop(-0.25); }).text, "MUL t2, t2, 0.47500;\n"));
    const Appended push = Emit([](LowLevelShader& s) { s.EmitPop(0.0); });
    EXPECT_EQ(Occurrences(push.text, "TEMP"), 4);
    EXPECT_TRUE(Has(push.text, "MAD t0, t2, 0.00000, t3;\nMAX t0, t0, 0.0;\n"));
    EXPECT_TRUE(Has(push.text,
                    "MAD_SAT t2, t3, 2.50000, -0.12500;\nMAD_SAT t3, t3, -2.50000, 2.37500;\nMUL t2, t3, t2;\n"
                    "LRP t0, t2, t0, t1;\n"));
}

// ---- On the card.

namespace {

// A colour grid: red, green and blue over six levels each (216 colours), greys included, on a
// 16 x 16 image (the rest black).
FloatPixelRGBA GridColour(int x, int y) {
    const int i = y * 16 + x;
    if (i >= 216) return {0.0f, 0.0f, 0.0f, 1.0f};
    return {static_cast<float>(i % 6) / 5.0f, static_cast<float>(i / 6 % 6) / 5.0f, static_cast<float>(i / 36) / 5.0f,
            1.0f};
}

// Textbook HSL in double precision, independent of the kernels' own.
void ReferenceHsl(double r, double g, double b, double& h, double& s, double& l) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    l = (mx + mn) / 2.0;
    if (d == 0.0) {
        h = s = 0.0;
        return;
    }
    s = l < 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
    if (mx == r) h = std::fmod((g - b) / d + 6.0, 6.0) / 6.0;
    else if (mx == g) h = ((b - r) / d + 2.0) / 6.0;
    else h = ((r - g) / d + 4.0) / 6.0;
}

}  // namespace

TEST(HslProgramsOnCard, ConversionsMatchTextbookHsl) {
    FloatDevice dev;
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    const Image grid(GridColour, 16, 16);
    FloatBufferRGBA hsl, back, light;
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitRGBToHSL(); }), grid, hsl));
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) {
                                           s.EmitRGBToHSL();
                                           s.EmitHSLToRGB();
                                       }),
                                       grid, back));
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitLightness(); }), grid, light));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const FloatPixelRGBA& c = grid.Row(y)[x];
            double h, s, l;
            ReferenceHsl(c.r, c.g, c.b, h, s, l);
            const FloatPixelRGBA& o = hsl.Row(y)[x];
            // Pure reds come out at a full turn rather than 0: the same hue.
            const double dh = std::fabs(o.r - h);
            EXPECT_LT(std::min(dh, std::fabs(dh - 1.0)), 2e-4) << x << "," << y;
            EXPECT_NEAR(o.g, s, 2e-4) << x << "," << y;
            EXPECT_NEAR(o.b, l, 1e-5) << x << "," << y;
            const FloatPixelRGBA& r = back.Row(y)[x];
            EXPECT_NEAR(r.r, c.r, 5e-4) << x << "," << y;
            EXPECT_NEAR(r.g, c.g, 5e-4) << x << "," << y;
            EXPECT_NEAR(r.b, c.b, 5e-4) << x << "," << y;
            for (const float v : {light.Row(y)[x].r, light.Row(y)[x].a}) EXPECT_NEAR(v, l, 1e-5);
        }
    // Pure red at hue 1 and hue 0 both convert back to red.
    const Image red([](int x, int) { return FloatPixelRGBA{x == 0 ? 1.0f : 0.0f, 1.0f, 0.5f, 1.0f}; }, 2, 1);
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitHSLToRGB(); }), red, out));
    for (int x = 0; x < 2; ++x) {
        EXPECT_NEAR(out.Row(0)[x].r, 1.0f, 1e-5);
        EXPECT_NEAR(out.Row(0)[x].g, 0.0f, 1e-5);
        EXPECT_NEAR(out.Row(0)[x].b, 0.0f, 1e-5);
    }
}

TEST(HslProgramsOnCard, RangedWithoutBandsIsIdentity) {
    FloatDevice dev;
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    // Colours above 1 and below 0 too: only the negatives change (clamped at 0).
    const Image src([](int x, int y) {
        const FloatPixelRGBA g = GridColour(x % 16, y % 16);
        const float k = x >= 16 ? 3.0f : 1.0f;
        return FloatPixelRGBA{g.r * k, g.g * k - (y >= 16 ? 0.2f : 0.0f), g.b * k, 0.5f};
    });
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RunProgram(
        dev.gl, Program([](LowLevelShader& s) { s.EmitRangedHSL(0.0, kZero, kZero, kZero, 3, 256, 256, 2.2f); }), src,
        out));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const FloatPixelRGBA& a = src.Row(y)[x];
            const FloatPixelRGBA& b = out.Row(y)[x];
            EXPECT_EQ(b.r, std::max(a.r, 0.0f));
            EXPECT_EQ(b.g, std::max(a.g, 0.0f));
            EXPECT_EQ(b.b, std::max(a.b, 0.0f));
        }
}

// The card converts pure reds to a full turn where the processor has 0, so they read the other end
// of the hue table; and its short sextant constants put a hue that falls exactly on a table step
// (the grid's 0.25) one step lower. The grid is nudged off both. The card scales lightness before the saturation blend,
// the processor after it, so each is compared on its own.
TEST(HslProgramsOnCard, RangedMatchesProcessor) {
    FloatDevice dev;
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    const double hue[8] = {0.1, 0, -0.2, 0, 0, 0.3, 0, 0};
    const double sat[8] = {0.8, -0.5, 0, 1.5, 0, -2.0, 0, 0.4};
    const double lig[8] = {0, 0.5, -0.4, 0, 0.7, 0, -0.9, 0};
    struct Case {
        const char* name;
        const double* saturation;
        const double* lightness;
    };
    for (const Case& c : {Case{"hue and saturation", sat, kZero}, Case{"hue and lightness", kZero, lig}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(HslRangeTable::Build(), nullptr);
        HslRangeTable::Update(hue, c.saturation, c.lightness);
        const float* table = HslRangeTable::Data();
        // The table as the tool's texture: 256 x 256 texels, eight layers of 32 rows.
        FloatBufferRGBA texture;
        KernelTest::Fill(texture, 256, 256, [table](int x, int y) {
            const float* t = table + (static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4;
            return FloatPixelRGBA{t[0], t[1], t[2], t[3]};
        });
        const Image src([](int x, int y) {
            FloatPixelRGBA g = GridColour(x % 16, y % 16);
            if (g.r > 0.0f && g.g == 0.0f && g.b == 0.0f) g.b = 0.1f;
            if (g.g > g.b) g.g += 0.013f;
            const float k = x >= 16 ? 1.8f : 1.0f;
            return FloatPixelRGBA{g.r * k, g.g * k, g.b * k, 1.0f};
        });
        FloatBufferRGBA cpu;
        KernelTest::Fill(cpu, 32, 32, [&](int x, int y) { return src.Row(y)[x]; });
        std::vector<float> spread(3 * HslRangeTable::kSteps);
        ASSERT_TRUE(HslRangeTable::Spread(hue, c.saturation, c.lightness, spread.data()));
        CpuRender::RangedHSL(KernelTest::InPlace(cpu), 0.05f, hue, c.saturation, c.lightness, spread.data(), 2.2f);
        GpuHarness::PassSetup setup;
        setup.textures = {{3, &texture}};
        FloatBufferRGBA out;
        ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([&](LowLevelShader& s) {
                                               s.EmitRangedHSL(0.05, hue, c.saturation, c.lightness, 3, 256, 256, 2.2f);
                                           }),
                                           src, out, setup));
        int bad = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                for (int k = 0; k < 3; ++k) {
                    const float o = (&out.Row(y)[x].r)[k], p = (&cpu.Row(y)[x].r)[k];
                    if (!(std::fabs(o - p) <= 4e-3 + 4e-3 * std::fabs(p)) && ++bad <= 5)
                        ADD_FAILURE() << "(" << x << ", " << y << ") channel " << k << ": source "
                                      << (&src.Row(y)[x].r)[k] << ", card " << o << ", processor " << p;
                }
        EXPECT_EQ(bad, 0);
    }
}

TEST(HslPrograms, LggAndSkinText) {
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitLGG2(1.0, 1.0, 1.0); }).text, "MAX t0, t0, 0.000001;\n");
    const Appended two = Emit([](LowLevelShader& s) { s.EmitLGG2(2.0, 1.0, 0.0); });
    EXPECT_EQ(Lines(two.text), 1 + 12 + 17);
    EXPECT_TRUE(Has(two.text, "MOV t1, 0.50000;\nPOW t1.r, t0.r, t1.r;\nMOV t2, 2.00000;\n"));
    // g of 0 or below is taken as 0.001 (k = 0.8991).
    EXPECT_TRUE(Has(two.text, "MOV t1, 1000.00000;\nPOW t1.b, t0.b, t1.b;\nMOV t2, 0.00100;\n"));
    EXPECT_TRUE(Has(two.text, "SUB t2, t0, 0.89910;\n"));

    const Appended skin = Emit([](LowLevelShader& s) { s.EmitSkinOverlay(1920, 1080, 1.0); });
    EXPECT_EQ(Occurrences(skin.text, "TEMP"), 3);
    EXPECT_TRUE(Has(skin.text, "MUL t1, tc, { 0.03333, 0.03333, 0., 0. };\nFLR t1, t1;\nMUL t1, t1, { 30, 30, 0., 0. };\n"));
    EXPECT_TRUE(Has(skin.text, "MAD t1, t1, { 0.26042, 0.26042, 0., 0. }, -0.5;\n"));
    EXPECT_TRUE(Has(skin.text, "SUB t1, t0.x, 0.06800;\nABS t1, t1;\nMAD t1, t1, -66.66667, 1.0;\n"));
    EXPECT_TRUE(Has(skin.text, "LRP t0, t1, { 1.00000, 0.40784, 0.00000, 1. }, t6;\n"));
    // Below a width of 32 the cell would round to 0 texels: one texel instead.
    for (const int width : {31, 8, 1}) {
        const Appended narrow = Emit([width](LowLevelShader& s) { s.EmitSkinOverlay(width, 10, 1.0); });
        EXPECT_TRUE(Has(narrow.text, "MUL t1, tc, { 1.00000, 1.00000, 0., 0. };\n")) << width;
        EXPECT_TRUE(Has(narrow.text, "MUL t1, t1, { 1, 1, 0., 0. };\n")) << width;
    }
}

TEST(HslProgramsOnCard, LggWorkedValues) {
    FloatDevice dev;
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    // Red at g = 2, green at g = 0.5 (k = 0.45), blue untouched.
    struct Case {
        float in, red, green;
    };
    const Case cases[] = {{0.25f, 0.46875f, 0.0982f}, {4.0f, 1.5f, 16.0f}, {2.0f, 1.0f + (std::sqrt(2.0f) - 1.0f) / 2.0f, 4.0f},
                          {0.0f, 0.0005f, 0.0f},      {1.0f, 1.0f, 1.0f}, {-0.5f, 0.0005f, 0.0f}};
    constexpr int n = sizeof(cases) / sizeof(cases[0]);
    const Image src([&](int x, int) { return FloatPixelRGBA{cases[x].in, cases[x].in, cases[x].in, 0.3f}; }, n, 1);
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitLGG2(2.0, 0.5, 1.0); }), src, out));
    for (int x = 0; x < n; ++x) {
        EXPECT_NEAR(out.Row(0)[x].r, cases[x].red, 2e-4 * std::max(1.0f, cases[x].red)) << cases[x].in;
        EXPECT_NEAR(out.Row(0)[x].g, cases[x].green, 2e-4 * std::max(1.0f, cases[x].green)) << cases[x].in;
        EXPECT_NEAR(out.Row(0)[x].b, std::max(cases[x].in, 0.000001f), 1e-6);
        EXPECT_EQ(out.Row(0)[x].a, 0.3f);
    }
}

TEST(HslProgramsOnCard, SkinOverlayMarksSkinOnGridLines) {
    FloatDevice dev;
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    // HSL (h, 0.6, l) of the kernels' own convention.
    auto colour = [](float h, float l) {
        float r, g, b;
        CpuHsl::HslToRgb(CpuHsl::Hsl{h, 0.6f, l}, r, g, b);
        return FloatPixelRGBA{r, g, b, 1.0f};
    };
    // Width 640: cells of 10 texels, lines 1.28 texels wide; the first texel of each cell sits half a
    // line width off the line's peak (weight 0.5), so it moves halfway of half strength to orange.
    const FloatPixelRGBA skin = colour(0.068f, 0.5f);
    const FloatPixelRGBA others[] = {colour(0.09f, 0.5f), colour(0.04f, 0.5f), {0, 0, 0, 1}, {1, 1, 1, 1},
                                     {0.5f, 0.5f, 0.5f, 1}};
    const Image src([&](int x, int y) { return y < 10 ? skin : others[(x / 2) % 5]; }, 10, 20);
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitSkinOverlay(640, 480, 1.0); }),
                                       src, out));
    const FloatPixelRGBA half{skin.r + (1.0f - skin.r) / 4, skin.g + (0.40784314f - skin.g) / 4, skin.b * 0.75f, 1.0f};
    EXPECT_NEAR(out.Row(0)[5].r, half.r, 1e-3);
    EXPECT_NEAR(out.Row(0)[5].g, half.g, 1e-3);
    EXPECT_NEAR(out.Row(0)[5].b, half.b, 1e-3);
    EXPECT_NEAR(out.Row(5)[0].g, half.g, 1e-3);
    // Between the lines, and every colour outside the band or too dark or bright: unchanged.
    EXPECT_EQ(out.Row(5)[5].g, skin.g);
    for (int x = 0; x < 10; ++x)
        for (int y = 10; y < 20; ++y) EXPECT_EQ(out.Row(y)[x].g, src.Row(y)[x].g) << x << "," << y;

    // A narrow image takes one-texel cells: the program loads and marks skin at the line's edge weight.
    const Image narrow([&](int, int) { return skin; }, 8, 2);
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitSkinOverlay(8, 2, 1.0); }), narrow,
                                       out));
    for (int x = 0; x < 8; ++x) {
        EXPECT_FALSE(std::isnan(out.Row(0)[x].r));
        EXPECT_NEAR(out.Row(1)[x].g, skin.g + (0.40784314f - skin.g) * 0.25f, 1e-3);
    }
}

TEST(HslProgramsOnCard, SharedProgramsLoad) {
    FloatDevice dev;
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    const Image src([](int x, int y) { return GridColour(x % 16, y % 16); }, 8, 8);
    FloatBufferRGBA out;
    std::mt19937 rng(11);
    for (int trial = 0; trial < 12; ++trial) {
        const std::string text = RandomProgram(rng);
        EXPECT_TRUE(GpuHarness::RunProgram(dev.gl, text, src, out)) << text;
    }
}

TEST(HslProgramsOnCard, PopPushesLightnessAwayFromTheBlur) {
    FloatDevice dev;
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    // Unit 1 the unblurred colours: lightness 0.5 (full effect) and 0.97 (outside the window).
    float r0, g0, b0, r1, g1, b1;
    CpuHsl::HslToRgb(CpuHsl::Hsl{0.3f, 0.5f, 0.5f}, r0, g0, b0);
    CpuHsl::HslToRgb(CpuHsl::Hsl{0.7f, 0.5f, 0.97f}, r1, g1, b1);
    FloatBufferRGBA sharp, blurred, out;
    KernelTest::Fill(sharp, 2, 1, [&](int x, int) {
        return x == 0 ? FloatPixelRGBA{r0, g0, b0, 1.0f} : FloatPixelRGBA{r1, g1, b1, 1.0f};
    });
    KernelTest::Fill(blurred, 2, 1, FloatPixelRGBA{0.3f, 0.3f, 0.3f, 0.3f});
    GpuHarness::PassSetup setup;
    setup.textures = {{1, &sharp}};
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitPop(0.5); }), blurred, out, setup));
    // L' = 0.5 + 0.75 * 0.5 * (0.5 - 0.3), hue and saturation kept.
    const CpuHsl::Hsl pushed = CpuHsl::RgbToHsl(out.Row(0)[0].r, out.Row(0)[0].g, out.Row(0)[0].b);
    EXPECT_NEAR(pushed.l, 0.575f, 1e-4);
    EXPECT_NEAR(pushed.h, 0.3f, 1e-3);
    EXPECT_NEAR(pushed.s, 0.5f, 1e-3);
    EXPECT_NEAR(out.Row(0)[1].r, r1, 1e-5);
    EXPECT_NEAR(out.Row(0)[1].b, b1, 1e-5);

    // Amount 0, and softening towards a blur equal to the image: the image comes back.
    for (const double amount : {0.0, -0.5}) {
        ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([amount](LowLevelShader& s) { s.EmitPop(amount); }), sharp,
                                           out, setup));
        EXPECT_NEAR(out.Row(0)[0].r, r0, 2e-4) << amount;
        EXPECT_NEAR(out.Row(0)[0].g, g0, 2e-4) << amount;
        EXPECT_NEAR(out.Row(0)[0].b, b0, 2e-4) << amount;
    }
}
