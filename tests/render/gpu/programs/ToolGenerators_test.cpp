// Golden text of the shape, curve-lookup and spatial-effect generators.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "render/gpu/LowLevelShader.h"
#include "tests/support/ShaderText.h"

namespace {

using ShaderText::Appended;
using ShaderText::Emit;
using ShaderText::Has;
using ShaderText::Lines;

}  // namespace

TEST(ShapeGenerators, ShapedFalloffPivotAndExponent) {
    struct Case {
        double shape;
        const char* text;
    };
    // With pivot p, the x lane computes p·(t/p)^e and the y lane computes 1 - (1 - p)·((1 - t)/(1
    // - p))^e. Then min(x, p) + max(y, p) - p keeps x below the pivot and y above it. At shape 0.5
    // the scales print as 1/p = 2 and -1/(1 - p) = -2.
    const Case cases[] = {
        {0.5, "SUB t1, t1, { 0.0, 1.0, 0.0, 0.0};\nMUL t1, t1, { 2.00000, -2.00000, 1.0, 1.0 };\nMOV t2, 2.50000;\n"
              "POW t1.x, t1.x, t2.x;\nPOW t1.y, t1.y, t2.y;\nMAD t1, t1, { 0.50000, -0.50000, 1.0, 1.0 }, { 0.0, 1.0, 0.0, 0.0};\n"
              "MAX t2, t1.yyyy, 0.50000;\nSUB t2, t2, 0.50000;\nMIN t1, t1.xxxx, 0.50000;\nADD t1, t1, t2;\n"},
    };
    for (const Case& c : cases) {
        const Appended a = Emit([&](LowLevelShader& s) { s.EmitShapedFalloff(c.shape); });
        EXPECT_EQ(a.text, c.text);
        EXPECT_EQ(a.units, 20);
    }
    // Below 0.001 and above 0.999 the pivot is held at the ends.
    const std::string low = Emit([](LowLevelShader& s) { s.EmitShapedFalloff(0.0); }).text;
    EXPECT_TRUE(Has(low, "{ 1000.00000, -1.00100, 1.0, 1.0 }") && Has(low, "MOV t2, 4.99500;") &&
                Has(low, "{ 0.00100, -0.99900, 1.0, 1.0 }"))
        << low;
    const std::string high = Emit([](LowLevelShader& s) { s.EmitShapedFalloff(1.0); }).text;
    EXPECT_TRUE(Has(high, "{ 1.00100, -1000.00000, 1.0, 1.0 }") && Has(high, "{ 0.99900, -0.00100, 1.0, 1.0 }")) << high;
}

// Gradient slopes print as -1/length: 100 gives -0.01 and 3000 gives -0.000166667. A zero-length
// grad exposure prints a zero direction and slope 0. The tilt band's factor is 0.1 for a fourth
// argument of 10 and 1 when it is 0.
TEST(ShapeGenerators, ConditionalLinesOfTheWeights) {
    struct Case {
        std::function<void(LowLevelShader&)> call;
        int lines;
        const char* piece;  // must appear, or nullptr
        const char* absent;
    };
    // In the vignette cases, a fourth argument of 1 leaves out the MUL_SAT and 2 adds it with two
    // more lines. A NaN there prints 100, while a NaN in the fifth argument keeps the 20-line
    // form.
    const Case cases[] = {
        {[](LowLevelShader& s) { s.EmitVignette(960, 540, 500, 1.0, 1.0, 0.5, 1.0, 0.5, 0.5, 0.5); }, 20, nullptr,
         "MUL_SAT"},
        {[](LowLevelShader& s) { s.EmitVignette(960, 540, 500, 2.0, 0.5, 0.5, 0.0, 1, 1, 1); }, 22,
         "MUL_SAT t1, t1, 2.00000;", nullptr},
        {[](LowLevelShader& s) { s.EmitVignette(1, 2, 3, std::nan(""), -1.0, 0.5, 1, 1, 1, 1); }, 22,
         "MUL_SAT t1, t1, 100.00000;", nullptr},
        {[](LowLevelShader& s) { s.EmitVignette(1, 2, 3, 1.0, std::nan(""), 0.5, 1, 1, 1, 1); }, 20, nullptr,
         "MUL_SAT"},
        {[](LowLevelShader& s) { s.EmitGradient(0, 0, 100, 0, 0.5, 0.0, 1, 1, 1, 1.0); }, 16,
         "MAD_SAT t1, t1, -0.010000000, 1.0000;", "MUL t1.x"},
        {[](LowLevelShader& s) { s.EmitGradient(0, 0, 3000, 0, 0.5, 1.0, 1, 1, 1, 2.0); }, 17,
         "MAD_SAT t1, t1, -0.000166667, 1.0000;", nullptr},
        {[](LowLevelShader& s) { s.EmitGradExposure(2.0, 5, 5, 5, 5, 0.5, 1.0, 1, 1, 1, 1.0); }, 15,
         "DP3 t1, t1, { 0.0000, 0.0000, 0.0, 0.0 };\nMAD_SAT t1, t1, 0.000000000, 1.0000;", nullptr},
        {[](LowLevelShader& s) { s.EmitGradExposure(2.0, 0, 0, 0, 10, 0.5, 0.5, 1, 1, 1, 1.0); }, 16,
         "MUL t1, t1, 0.50000;", nullptr},
        {[](LowLevelShader& s) { s.EmitTiltBand(0, 0, 0, 10, 0, 0, 0, -20, 1.0); }, 7,
         "MUL t1, t1, 0.100000000;", nullptr},
        {[](LowLevelShader& s) { s.EmitTiltBand(0, 0, 0, 0, 0, 0, 0, -20, 0.5); }, 9, "MUL t1, t1, 1.000000000;", nullptr},
        {[](LowLevelShader& s) { s.EmitSpotExposure(1.0, 0, 0, 10, 1.0, 1.0, 0.5, 1.0, 1, 1, 1); }, 19,
         "MUL t2, t0, { 1.00000, 1.00000, 1.00000, 1. };\nLRP t0, t1, t2, t0;\n", nullptr},
        {[](LowLevelShader& s) { s.EmitSpotFill(0.0, 1.0, 1, 1, 1, 0, 0, 10, 1.0, 1.0, 0.5, 1.0); }, 25,
         "MUL t1, t0, 1000.00000;", nullptr},
        {[](LowLevelShader& s) { s.EmitSpotFill(0.5, 2.0, 1, 0.5, 1, 0, 0, 10, 1.0, 1.0, 0.5, 1.0); }, 25,
         "MAD t1, t1, { 1.0000, 0.0000, 1.0000, 1. }, 1.0;", nullptr},
    };
    // Spot fill with a first argument of 0 prints the factor 1000 (1/0.001). Spot exposure
    // multiplies by its colour in t2 and blends by LRP with the weight in t1.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Appended a = Emit(cases[i].call);
        EXPECT_EQ(Lines(a.text), cases[i].lines) << i << "\n" << a.text;
        EXPECT_EQ(a.units, 2 * cases[i].lines) << i;
        if (cases[i].piece) {
            EXPECT_TRUE(Has(a.text, cases[i].piece)) << i << "\n" << a.text;
        }
        if (cases[i].absent) {
            EXPECT_FALSE(Has(a.text, cases[i].absent)) << i << "\n" << a.text;
        }
    }
}

// The first five lines are the gamma encoding: negatives clamp to 0, then each colour channel is
// raised to 1/2.2 = 0.45455, using t0.a to hold the exponent.
TEST(CurveLookupGenerator, GammaSpaceTemporariesAndIntegers) {
    const Appended encoded = Emit([](LowLevelShader& s) { s.EmitCurveLookup(3, 1024, 256, 2.2, 1, 1, 1, 1, 1, 1); });
    EXPECT_EQ(encoded.text.substr(0, encoded.text.find("TEMP")),
              "MAX t0, t0, 0.000000;\nMOV t0.a, 0.45455;\nPOW t0.r, t0.r, t0.a;\nPOW t0.g, t0.g, t0.a;\n"
              "POW t0.b, t0.b, t0.a;\n");
    // t4 keeps the encoded input before the lookup overwrites t0. The index is scaled by the third
    // argument 256 and the second argument 1024.
    EXPECT_TRUE(Has(encoded.text, "TEMP t4;\nMOV t4, t0;\nMUL t1, t0, { 256., 256., 256., 0. };\n"));
    EXPECT_TRUE(Has(encoded.text, "MUL t1, t1, { 1024., 1024., 1024., 0. };\n"));
    EXPECT_TRUE(Has(encoded.text, "TEX t0.b, t2, texture[3], RECT;\n"));
    EXPECT_TRUE(Has(encoded.text, "MOV t0.a, 2.20000;\n"));
    // 27 lines are the 18 of the gammaless form plus 5 encoding lines and 4 decoding lines (the
    // MOV of 2.2 and three POWs).
    EXPECT_EQ(Lines(encoded.text), 27);
    EXPECT_EQ(encoded.temps, 5);

    // Emit's second argument is the count of temporaries already declared. With 5, t4 needs no
    // TEMP line, so the gammaless form drops from 18 to 17 lines.
    const Appended plain = Emit([](LowLevelShader& s) { s.EmitCurveLookup(3, 1024, 256, 1.0, 0.9, 2, 1, 1, 1, 1); }, 5);
    EXPECT_EQ(Lines(plain.text), 17);
    // Red extends above pivot 0.9 with slope 2. Where x - 0.9 ≥ 0, CMP picks 0.9 + 2·(x - 0.9), so
    // input 1.0 gives 1.1; below the pivot it keeps the table value. Green and blue use pivot 1
    // and slope 1.
    EXPECT_TRUE(Has(plain.text, "SUB t1, t4, { 0.9000, 1.0000, 1.0000, 1. };\n"
                                "MAD t4, t1, { 2.0000, 1.0000, 1.0000, 1. }, { 0.9000, 1.0000, 1.0000, 0. };\n"
                                "CMP t0, t1, t0, t4;\n"));
    // No gamma space for gammas the card could not print: 0 gave a reciprocal of "inf".
    for (const double gamma : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        const Appended a = Emit([gamma](LowLevelShader& s) { s.EmitCurveLookup(3, 1024, 256, gamma, 1, 1, 1, 1, 1, 1); });
        EXPECT_EQ(Lines(a.text), 18) << gamma;
        EXPECT_FALSE(Has(a.text, "POW")) << gamma;
    }
}

// Spot shadow fill declares t5 besides the lookup's t4 and saves the input into t5 first.
TEST(ShapeGenerators, SpotShadowFillDeclaresItsTemporariesOnce) {
    const auto call = [](LowLevelShader& s) {
        s.EmitSpotShadowFill(3, 1024, 256, 2.2, 1, 1, 1, 1, 1, 1, 10, 10, 5, 1.0, 1.0, 0.5, 1.0);
    };
    const Appended first = Emit(call, 4);
    EXPECT_EQ(first.text.substr(0, 24), "TEMP t4, t5;\nMOV t5, t0;");
    EXPECT_EQ(first.temps, 6);
    EXPECT_EQ(Lines(first.text), 1 + 1 + 26 + 7 + 10 + 1);
    EXPECT_EQ(Emit(call, 5).text.substr(0, 9), "TEMP t5;\n");
    const Appended twice = Emit([&](LowLevelShader& s) {
        call(s);
        call(s);
    });
    // The second call declares nothing, so two calls take one line less than twice one: 2·46 - 1 =
    // 91.
    EXPECT_EQ(Lines(twice.text), 2 * Lines(first.text) - 1);
}

TEST(SpatialGenerators, HighlightKeyBand) {
    // The band maps lo..hi onto 0..1 by scale 1/(hi - lo) and offset -lo/(hi - lo), so 0.5 and 1.5
    // give 1 and -0.5. The next five lines build the weight from t.
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitHighlightKey(0.5, 1.5, 2.0); }).text,
              "MAD_SAT t1, t0, 1.00000, -0.50000;\nMUL_SAT t2, t1, 2.0;\nMUL t2, t2, t2;\nMAD_SAT t1, t1, -2.0, 2.0;\n"
              "MAD t1, t1, -t1, 1.0;\nADD t1, t1, t2;\nMUL t1, t1, 1.00000;\nMUL t0, t1, t0;\n");
    const std::string narrow = Emit([](LowLevelShader& s) { s.EmitHighlightKey(0.7, 0.7, 0.0); }).text;
    // Equal ends hold the width at 0.001, giving scale 1000 and offset -0.7/0.001 = -700. A third
    // argument of 0 prints the factor 0.
    EXPECT_TRUE(Has(narrow, "MAD_SAT t1, t0, 1000.00000, -700.00000;") && Has(narrow, "MUL t1, t1, 0.00000;")) << narrow;
    EXPECT_TRUE(Has(Emit([](LowLevelShader& s) { s.EmitHighlightKey(0.0, 2.0, 1.0); }).text,
                    "MAD_SAT t1, t0, 0.50000, 0.00000;"));
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitHighlightKey(0, 1, 1); }).units, 16);
}

// Pre-streak splits the height at f = floor(H/3) and H - f: 1080 gives 360 and 720, 1000 gives 333
// and 667, and 2 gives 0 and 2. Rows below f are kept, rows from f up to H - f are blacked, and
// later rows read row y - (H - f).
TEST(SpatialGenerators, StreakRowsAndGhostCentre) {
    struct Case {
        double height;
        const char* layout;
        const char* resample;
    };
    const Case cases[] = {
        {1080, "SUB t1, tc, 360.0;\nCMP t0, t1.yyyy, t0, 0.0;\nSUB t1, tc, { 0., 720.0, 0., 0. };\n"
               "TEX t3, t1, texture[0], RECT;\nCMP t0, t1.yyyy, t0, t3;\n",
         "MAD t1, tc, { 1.0, 0.3333, 1.0, 1.0 }, { 0., 360.00000, 0., 0. };\n"},
        {1000, "SUB t1, tc, 333.0;\nCMP t0, t1.yyyy, t0, 0.0;\nSUB t1, tc, { 0., 667.0, 0., 0. };\n"
               "TEX t3, t1, texture[0], RECT;\nCMP t0, t1.yyyy, t0, t3;\n",
         "MAD t1, tc, { 1.0, 0.3333, 1.0, 1.0 }, { 0., 333.33333, 0., 0. };\n"},
        {2, "SUB t1, tc, 0.0;\nCMP t0, t1.yyyy, t0, 0.0;\nSUB t1, tc, { 0., 2.0, 0., 0. };\n"
            "TEX t3, t1, texture[0], RECT;\nCMP t0, t1.yyyy, t0, t3;\n",
         "MAD t1, tc, { 1.0, 0.3333, 1.0, 1.0 }, { 0., 0.66667, 0., 0. };\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Emit([&](LowLevelShader& s) { s.EmitPreStreak(c.height); }).text, c.layout);
        const Appended r = Emit([&](LowLevelShader& s) { s.EmitStreakResample(c.height, 2.0, 1.0); });
        // The resample's first line maps y to y/3 + H/3 with H/3 unrounded (333.33333, 0.66667),
        // unlike the layout's whole rows.
        EXPECT_EQ(r.text.substr(0, r.text.find('\n') + 1), c.resample);
        EXPECT_EQ(r.units, 30);
        EXPECT_TRUE(Has(r.text, "MOV t2, 1.00000;\nPOW t0.x, t0.x, t2.x;\nPOW t0.y, t0.y, t2.x;\nPOW t0.z, t0.z, t2.x;\n"
                                "MUL t0, t0, 2.00000;\nMIN t0, t0, 999.999;\n"));
    }
    // For tc = x + 0.5, the flip reads at 1919.1 - x, inside column 1919 - x, and the ghost reads
    // at 1919.5 - x, that column's centre.
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitFlip(1920, 1080); }).text,
              "SUB t1, { 1919.6, 1079.6, 0., 0. }, tc;\nTEX t0, t1, texture[0], RECT;\n");
    // The ghost computes 2·t0 + 0.5·mirror: the picture is weighed by the third argument and the
    // mirror by the fourth.
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitMirroredGhost(1920, 1080, 2.0, 0.5); }).text,
              "SUB t1, { 1920.0, 1080.0, 0., 0. }, tc;\nTEX t1, t1, texture[0], RECT;\nMUL t1, t1, 0.50000;\n"
              "MAD t0, t0, 2.00000, t1;\n");
}

TEST(SpatialGenerators, GrainTapPairsAndWeights) {
    // Sizes at most 1 give one pair; 7.2 alone gives the seven a pass holds.
    const Appended one = Emit([](LowLevelShader& s) { s.EmitGrainTaps(true, 1.0, 0.5, 0.0, nullptr, 0.0); });
    // The eight lines are the centre weight and then one pair of six, which samples at the x of
    // texcoord[0].z and .w and adds both with weight w1/(1 + 2w1): 0.125·0.8 = 0.1 for size 1.
    EXPECT_EQ(Lines(one.text), 2 + 6);
    EXPECT_FALSE(Has(one.text, "SUB"));
    // 1 / (1 + 2 w1) with w1 = 2^-3 and 2^-12; a size of 0 keeps the centre alone.
    EXPECT_TRUE(Has(one.text, "MAD t0, t0, { 0.8000, 0.9995, 1.0000, 1. }, 0.0000;\nMOV t3, tc;\n"
                              "MOV t3.x, fragment.texcoord[0].zzzz;\nTEX t1, t3, texture[0], RECT;\n"
                              "MOV t3.x, fragment.texcoord[0].wwww;\nTEX t2, t3, texture[0], RECT;\nADD t1, t1, t2;\n"
                              "MAD t0, t1, { 0.1000, 0.0002, 0.0000, 1. }, t0;\n"))
        << one.text;
    const Appended seven = Emit([](LowLevelShader& s) { s.EmitGrainTaps(false, 7.2, 1, 1, "rrrr", 0.5); });
    // Four head lines swizzle the centre and offset it by the last argument; then seven pairs take
    // nine lines each.
    EXPECT_EQ(Lines(seven.text), 4 + 7 * 9);
    EXPECT_TRUE(Has(seven.text, "MOV t0, t0.rrrr;\nSUB t0, t0, 0.5000;\n"));
    EXPECT_TRUE(Has(seven.text, "MOV t3.y, fragment.texcoord[3].xxxx;\n"));  // pair 6: taps +-7 in set 3
    EXPECT_TRUE(Has(seven.text, "SUB t1, t1, 1.0000;\n"));

    // The exponent held to 64 stops either way takes two lines.
    EXPECT_EQ(Lines(Emit([](LowLevelShader& s) { s.EmitFilmGrain(1, 1, 1, 0, 0.2, 0, 0.8); }).text), 9);
    // The fifth and seventh arguments 0.0 and 1.0 print as 0.001 and 0.999, each followed by a
    // ramp.
    const Appended full = Emit([](LowLevelShader& s) { s.EmitFilmGrain(1, 1, 1, 0.5, 0.0, 0.5, 1.0); });
    EXPECT_EQ(full.units, 40);
    EXPECT_TRUE(Has(full.text, "SUB t0, 0.00100, t3;\nMAD_SAT t0, t0, -500.00000, 1.0;\n"));
    EXPECT_TRUE(Has(full.text, "SUB t0, t3, 0.99900;\nMAD_SAT t0, t0, -1000.00000, 1.0;\n"));
    EXPECT_EQ(Lines(Emit([](LowLevelShader& s) { s.EmitFilmGrain(1, 1, 1, std::nan(""), 0.2, std::nan(""), 0.8); }).text), 9);
}

// Units are twice the lines in each case except the bilinear sample, which takes 11 lines for 8
// units.
TEST(SpatialGenerators, DiffusionAndResampleLineCounts) {
    struct Case {
        std::function<void(LowLevelShader&)> call;
        int lines;
        int units;
    };
    // Diffusion's third argument 0.3 adds five lines, and a last argument of 2 instead of 1 adds
    // one. A NaN last argument to Diffusion2 adds one as well.
    const Case cases[] = {
        {[](LowLevelShader& s) { s.EmitDiffusion2(0.5, 0.2, 0.0, 1, 1, 1, 1.0); }, 13, 26},
        {[](LowLevelShader& s) { s.EmitDiffusion2(0.5, 0.2, 0.0, 1, 1, 1, std::nan("")); }, 14, 28},
        {[](LowLevelShader& s) { s.EmitDiffusion(0, 0.5, 0.0, 0.0, 1, 1, 1, 1.0); }, 10, 20},
        {[](LowLevelShader& s) { s.EmitDiffusion(0, 0.5, 0.0, 0.0, 1, 1, 1, 2.0); }, 11, 22},
        {[](LowLevelShader& s) { s.EmitDiffusion(0, 0.5, 0.3, 0.0, 1, 1, 1, 1.0); }, 15, 30},
        {[](LowLevelShader& s) { s.EmitDiffusion(0, 0.5, 0.3, 0.0, 1, 1, 1, 2.0); }, 16, 32},
        {[](LowLevelShader& s) { s.EmitBilinearSample(); }, 11, 8},
        {[](LowLevelShader& s) { s.EmitChannelResample(960, 540, 1.01, 'g'); }, 16, 32},
        {[](LowLevelShader& s) { s.EmitRGBResample(960, 540, 1.0, 1.01, 1.02); }, 47, 94},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Appended a = Emit(cases[i].call);
        EXPECT_EQ(Lines(a.text), cases[i].lines) << i << "\n" << a.text;
        EXPECT_EQ(a.units, cases[i].units) << i;
    }
    // An amount above 1 darkens by 1 - protection at most; the glow keeps the full amount.
    const std::string strong = Emit([](LowLevelShader& s) { s.EmitDiffusion2(2.0, 0.5, 0.25, 1, 1, 1, 1.0); }).text;
    EXPECT_TRUE(Has(strong, "MUL t3, t3, 0.75000;\n") && Has(strong, "MAD t0, t0, 2.00000, t3;\n")) << strong;
    const std::string resample = Emit([](LowLevelShader& s) { s.EmitChannelResample(960, 540, 0.5, 'b'); }).text;
    // A factor of 0.5 prints as 1.00000. The position is taken about 960, 540 and put back at
    // 959.5, 539.5.
    EXPECT_TRUE(Has(resample, "SUB t1, tc, { 960.0000, 540.0000, 0., 0. };\n"
                              "MAD t1, t1, 1.00000, { 959.5000, 539.5000, 0., 0. };\n"));
    EXPECT_TRUE(Has(resample, "LRP t0.b, t2.yyyy, x1, x0;\n"));
}

// A radius of 0 or less emits nothing. Otherwise taps run from -r to +r skipping 0, each sampled
// and folded into t0 by MIN; each positive tap is first held to the limit minus 0.5.
TEST(SpatialGenerators, NeighbourMinOrder) {
    for (const bool vertical : {false, true}) {
        EXPECT_EQ(Emit([vertical](LowLevelShader& s) { s.EmitNeighbourMinAxis(vertical, 0, 9); }).text, "");
        EXPECT_EQ(Emit([vertical](LowLevelShader& s) { s.EmitNeighbourMinAxis(vertical, -2, 9); }).text, "");
    }
    const Appended row = Emit([](LowLevelShader& s) { s.EmitNeighbourMinAxis(false, 2, 9); });
    EXPECT_EQ(row.units, 28);
    EXPECT_TRUE(Has(row.text, "ADD t1, tc, { -2.0, 0.0, 0, 0 };\nTEX t1, t1, texture[0], RECT;\nMIN t0, t1, t0;\n"
                              "ADD t1, tc, { -1.0, 0.0, 0, 0 };"));
    EXPECT_TRUE(Has(row.text, "ADD t1, tc, { -1.0, 0.0, 0, 0 };\nTEX t1, t1, texture[0], RECT;\nMIN t0, t1, t0;\n"
                              "ADD t1, tc, { 1.0, 0.0, 0, 0 };\nMIN t1.x, t1.x, 8.5;\n"));
    EXPECT_FALSE(Has(row.text, "{ 0.0, 0.0, 0, 0 }"));
    const Appended column = Emit([](LowLevelShader& s) { s.EmitNeighbourMinAxis(true, 1, 6); });
    // With radius 1 and limit 6 down a column, the tap at +1 is held at row 5.5.
    EXPECT_EQ(column.text, "ADD t1, tc, { 0.0, -1.0, 0, 0 };\nTEX t1, t1, texture[0], RECT;\nMIN t0, t1, t0;\n"
                           "ADD t1, tc, { 0.0, 1.0, 0, 0 };\nMIN t1.y, t1.y, 5.5;\nTEX t1, t1, texture[0], RECT;\n"
                           "MIN t0, t1, t0;\n");
}
