/*
 * Tests for how LowLevelShader builds ARB fragment program text: the prologue that BeginProgram
 * writes, the endings, counting against a native limit, Append, the one-line emitter templates,
 * the matte soften taps and number printing. Each emitter appends text and adds to an instruction
 * count, and every printed line checked here adds 2 units. Emit comes from ShaderText and returns
 * only the text and units that one call appended, so each case is checked on its own. BeginProgram
 * starts a new program, and the other calls add to it.
 */
#include "render/gpu/LowLevelShader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/CommaLocale.h"
#include "tests/support/ShaderText.h"

namespace {

using ShaderText::Appended;
using ShaderText::Emit;
using ShaderText::Lines;

}  // namespace

TEST(LowLevelShader, PrologueAndItsCount) {
    LowLevelShader shader;
    shader.BeginProgram(0, 4, true, false, 1.0);
    EXPECT_EQ(shader.Text(),
              "!!ARBfp1.0\nTEMP t0,t1,t2,t3;\nATTRIB tc = fragment.texcoord;\nTEX t0, tc, texture[0], RECT;\n");
    // Each temp name costs 4, so 4 temps give 16, and 16 + 2 + 2 = 20.
    EXPECT_EQ(shader.InstructionCount(), 20) << "16 for the four names, 2 for tc, 2 for the fetch";
    EXPECT_EQ(shader.TempsDeclared(), 4);

    // A scale other than 1.0 adds a MUL that scales only x of tc into t1, and the fetch then reads
    // t1. The fourth argument turns TEX into TEX_SAT.
    shader.BeginProgram(3, 4, true, true, 0.5);
    EXPECT_EQ(shader.Text(),
              "!!ARBfp1.0\nTEMP t0,t1,t2,t3;\nATTRIB tc = fragment.texcoord;\n"
              "MUL t1, tc, { 0.500, 1.0, 1.0, 1.0 };\nTEX_SAT t0, t1, texture[3], RECT;\n")
        << "a new program discards the old text";
    // The scale line adds 2: 20 + 2 = 22.
    EXPECT_EQ(shader.InstructionCount(), 22);
    EXPECT_EQ(shader.InputUnit(), 3);

    shader.BeginProgram(1, 1, false, false, 0.5);
    // Without the fetch, the scale line is also left out. One name and tc give 4 + 2 = 6.
    EXPECT_EQ(shader.Text(), "!!ARBfp1.0\nTEMP t0;\nATTRIB tc = fragment.texcoord;\n") << "no fetch, no scale line";
    EXPECT_EQ(shader.InstructionCount(), 6);

    // Zero temps drop the TEMP line entirely, yet the fetch still writes to t0.
    shader.BeginProgram(0, 0, true, true, 1.0);
    EXPECT_EQ(shader.Text(), "!!ARBfp1.0\nATTRIB tc = fragment.texcoord;\nTEX_SAT t0, tc, texture[0], RECT;\n");
    EXPECT_EQ(shader.InstructionCount(), 4);
}

TEST(LowLevelShader, EndingsSaturateWinsOverClampAtZero) {
    struct Case {
        bool saturate, opaque, clamp;
        const char* text;
    };
    // The first case shows that clamp writes a MAX against a zero vector. The second shows that
    // saturate replaces the clamp with a single MOV_SAT, and opaque adds a line that forces alpha
    // to 1.
    const Case cases[] = {
        {false, true, true, "MOV t0.a, 1.0;\nMAX result.color, t0, {0.0, 0.0, 0.0, 0.0};\nEND\n"},
        {true, false, true, "MOV_SAT result.color, t0;\nEND\n"},
        {false, false, false, "MOV result.color, t0;\nEND\n"},
    };
    for (const Case& c : cases) {
        const Appended a = Emit([&](LowLevelShader& s) { s.EndProgram(c.saturate, c.opaque, c.clamp); });
        EXPECT_EQ(a.text, c.text);
        // Opaque is the only flag that changes the count, because it adds the alpha line.
        EXPECT_EQ(a.units, c.opaque ? 4 : 2);
    }
}

// HasRoom(n) holds when count + n < limit - 5. Here the program costs 20 + 18 × 2 = 56 against 64
// - 5 = 59.
TEST(LowLevelShader, RoomAtTheLimitAndClearKeepsTheLimit) {
    LowLevelShader shader;
    shader.SetNativeLimit(64);
    shader.BeginProgram(0, 4, true, false, 1.0);  // 20
    for (int i = 0; i < 18; ++i) shader.EmitMov(0, 0);
    ASSERT_EQ(shader.InstructionCount(), 56);
    EXPECT_TRUE(shader.HasRoom(2)) << "56 + 2 < 64 - 5";
    EXPECT_FALSE(shader.HasRoom(3)) << "56 + 3 is not below 59";
    // The sum must not overflow into a negative number that would pass the test.
    EXPECT_FALSE(shader.HasRoom(std::numeric_limits<int32_t>::max())) << "no wrap-around";

    shader.Clear();
    EXPECT_TRUE(shader.Text().empty());
    EXPECT_EQ(shader.InstructionCount(), 0);
    EXPECT_EQ(shader.TempsDeclared(), 0);
    EXPECT_EQ(shader.InputUnit(), 0);
    EXPECT_EQ(shader.NativeLimit(), 64) << "never asked again after a clear";
    // After Clear the count is 0 and the limit is kept, so 0 + 58 < 59 passes.
    EXPECT_TRUE(shader.HasRoom(58));

    // No card to ask (no context current): the limit stays 0 and nothing fits.
    LowLevelShader unasked;
    // With a limit of 0 the bound is -5, so even a request of zero fails.
    EXPECT_FALSE(unasked.HasRoom(0));
}

// Appending a view of the text to itself must copy the piece before the buffer can reallocate.
TEST(LowLevelShader, AppendTakesAPieceOfItsOwnText) {
    LowLevelShader shader;
    shader.BeginProgram(0, 4, true, false, 1.0);
    const std::string before = shader.Text();
    // Long enough that the text has to grow while the piece is read.
    for (int i = 0; i < 6; ++i) shader.Append(std::string_view(shader.Text()), 0);
    EXPECT_EQ(shader.TextLength(), before.size() * 64);
    EXPECT_EQ(shader.Text().substr(before.size() * 63), before);
    // Append returns the units it added: 20 + 2 = 22.
    EXPECT_EQ(shader.Append("MOV t0, t1;\n", 2), 2);
    EXPECT_EQ(shader.InstructionCount(), 22);
}

TEST(LowLevelShader, GenericEmittersWriteTheirTemplates) {
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The array is read column-major: the x row takes elements 0, 4, 8 and 12, which are 0.5, 0, 0
    // and 0.1, with the last one as the DPH offset.
    const double offsets[16] = {0.5, 0.25, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0.1, -0.2, 0.3, 0};
    struct Case {
        std::function<void(LowLevelShader&)> call;
        const char* text;
    };
    // Most vector constants print with five decimals, so 1e-6 shows as 0.00000. EmitMax and
    // EmitMin print six. EmitMatrix with a first argument of 0 copies t1 back into t0, and with 1
    // it leaves the result in t1.
    const Case cases[] = {
        {[](LowLevelShader& s) { s.EmitMov(2, 0); }, "MOV t2, t0;\n"},
        {[](LowLevelShader& s) { s.EmitLrpConst(0, 1, 2, 0.25); }, "LRP t0, 0.25000, t2, t1;\n"},
        {[](LowLevelShader& s) { s.EmitTex(4, 1, 2, "x"); }, "TEX t4.x, fragment.texcoord[2], texture[1], RECT;\n"},
        {[](LowLevelShader& s) { s.EmitTex(4, 1, 2, nullptr); }, "TEX t4, fragment.texcoord[2], texture[1], RECT;\n"},
        {[](LowLevelShader& s) { s.EmitAdd(0, 1, 2); }, "ADD t0, t1, t2;\n"},
        {[](LowLevelShader& s) { s.EmitAddVec(1, 0, 0.1, -0.2, 3, 1e-6); },
         "ADD t1, t0, { 0.10000, -0.20000, 3.00000, 0.00000 };\n"},
        {[](LowLevelShader& s) { s.EmitSub(0, 1, 2, false); }, "SUB t0, t1, t2;\n"},
        {[](LowLevelShader& s) { s.EmitSub(0, 1, 2, true); }, "SUB_SAT t0, t1, t2;\n"},
        {[](LowLevelShader& s) { s.EmitAbs(3, 1); }, "ABS t3, t1;\n"},
        {[](LowLevelShader& s) { s.EmitMul(0, 0, 1); }, "MUL t0, t0, t1;\n"},
        {[](LowLevelShader& s) { s.EmitMulScalar(0, 0, 1.0 / 3.0); }, "MUL t0, t0, 0.33333;\n"},
        {[](LowLevelShader& s) { s.EmitMadVec(0, 1, 1, 2, 3, 4, 2); },
         "MAD t0, t1, { 1.00000, 2.00000, 3.00000, 4.00000 }, t2;\n"},
        {[](LowLevelShader& s) { s.EmitPowScalar(1, 0, 2.2); },
         "MOV t1.a, 2.20000;\nPOW t1.r, t0.r, t1.a;\nPOW t1.g, t0.g, t1.a;\nPOW t1.b, t0.b, t1.a;\n"},
        {[](LowLevelShader& s) { s.EmitPowVec(0, 0, 2, 0.5, 1, 2); },
         "MOV t2, { 0.50000, 1.00000, 2.00000, 1.0 };\nPOW t0.x, t0.x, t2.x;\nPOW t0.y, t0.y, t2.y;\n"
         "POW t0.z, t0.z, t2.z;\n"},
        {[&](LowLevelShader& s) { s.EmitMatrix(0, 0, 1, identity); },
         "DPH t1.x, t0, { 1.00000, 0.00000, 0.00000, 0.00000 };\n"
         "DPH t1.y, t0, { 0.00000, 1.00000, 0.00000, 0.00000 };\n"
         "DPH t1.z, t0, { 0.00000, 0.00000, 1.00000, 0.00000 };\nMOV t0, t1;\n"},
        {[&](LowLevelShader& s) { s.EmitMatrix(1, 0, 1, offsets); },
         "DPH t1.x, t0, { 0.50000, 0.00000, 0.00000, 0.10000 };\n"
         "DPH t1.y, t0, { 0.25000, 1.00000, 0.00000, -0.20000 };\n"
         "DPH t1.z, t0, { 0.00000, 0.00000, 2.00000, 0.30000 };\n"},
        {[](LowLevelShader& s) { s.EmitMulVec(0, 0, 1, 0.5, 0.25, 1); },
         "MUL t0, t0, { 1.00000, 0.50000, 0.25000, 1.00000 };\n"},
        {[](LowLevelShader& s) { s.EmitScreen(0, 0, 1, 2, false); }, "MUL t2, t0, t1;\nSUB t2, t0, t2;\nADD t0, t1, t2;\n"},
        {[](LowLevelShader& s) { s.EmitScreen(3, 0, 1, 2, true); }, "MUL t2, t0, t1;\nSUB t2, t0, t2;\nADD_SAT t3, t1, t2;\n"},
        {[](LowLevelShader& s) { s.EmitMax(0.000001); }, "MAX t0, t0, 0.000001;\n"},
        {[](LowLevelShader& s) { s.EmitMin(999.999); }, "MIN t0, t0, 999.999000;\n"},
    };
    for (const Case& c : cases) {
        const Appended a = Emit(c.call);
        EXPECT_EQ(a.text, c.text);
        EXPECT_EQ(a.units, 2 * Lines(c.text)) << c.text;
    }
}

// Radius 2 puts a centre weight of 1 and two taps on each side. The sum is 1 + 2 × (0.25 +
// 0.00390625) = 1.5078125. The printed factors are each weight divided by that sum: 0.66321,
// 0.16580 and 0.00259.
TEST(LowLevelShader, MatteSoftenWeightsAndTaps) {
    LowLevelShader shader;
    shader.BeginProgram(2, 4, true, false, 1.0);
    const size_t before = shader.TextLength();
    shader.EmitMatteSoften(false, 2.0);
    // Weights 2^-2 and 2^-8, sum 1.5078125.
    EXPECT_EQ(shader.Text().substr(before),
              "MUL t0.a, t0, 0.66321;\n"
              "ADD t2, tc.xyxy, { 1, 0, -1, 0 };\nMOV t3, t2.zwzw;\nTEX t1, t3, texture[2], RECT;\n"
              "TEX t2, t2, texture[2], RECT;\nADD t1, t1, t2;\nMAD t0.a, t1, 0.16580, t0;\n"
              "ADD t2, tc.xyxy, { 2, 0, -2, 0 };\nMOV t3, t2.zwzw;\nTEX t1, t3, texture[2], RECT;\n"
              "TEX t2, t2, texture[2], RECT;\nADD t1, t1, t2;\nMAD t0.a, t1, 0.00259, t0;\n");
    // One centre line plus 6 lines for each of 2 pairs gives 13 lines, which is 26 units.
    EXPECT_EQ(shader.InstructionCount(), 20 + 26);

    struct Case {
        bool vertical;
        double radius;
        int pairs;
    };
    // Radius 2.1 gives 3 pairs. Zero, negative and NaN radii fall back to 1 pair and must never
    // print "nan". Vertical passes move the offsets to y.
    for (const Case c : {Case{true, 2.1, 3}, Case{false, 0.0, 1}, Case{true, -4.0, 1}, Case{false, NAN, 1}}) {
        const Appended a = Emit([&](LowLevelShader& s) { s.EmitMatteSoften(c.vertical, c.radius); });
        EXPECT_EQ(a.units, 2 + 12 * c.pairs) << c.radius;
        EXPECT_EQ(a.text.find("nan"), std::string::npos);
        if (c.vertical) {
            EXPECT_NE(a.text.find("ADD t2, tc.xyxy, { 0, 1, 0, -1 };\n"), std::string::npos);
        }
    }
}

// A comma-decimal locale is active here, so any number printed through the locale would break the
// program text.
TEST(LowLevelShader, NumbersAreSafeAndLocaleFree) {
    TestSupport::ScopedCommaLocale comma;
    ASSERT_TRUE(TestSupport::ScopedCommaLocale::WritesComma())
        << "no locale with a decimal comma could be set (Debian package \"locales\")";

    LowLevelShader s;
    s.BeginProgram(0, 4, true, false, 0.75);
    s.EmitMulScalar(0, 0, 2.5);
    s.EmitMax(0.5);
    s.EmitDot3(1, 0, 0.2126, 0.7152, 0.0722);
    // The scale prints three decimals and the DP3 weights print four, both with dots.
    EXPECT_EQ(s.Text(),
              "!!ARBfp1.0\nTEMP t0,t1,t2,t3;\nATTRIB tc = fragment.texcoord;\nMUL t1, tc, { 0.750, 1.0, 1.0, 1.0 };\n"
              "TEX t0, t1, texture[0], RECT;\nMUL t0, t0, 2.50000;\nMAX t0, t0, 0.500000;\n"
              "DP3 t1, t0, { 0.2126, 0.7152, 0.0722, 0.0 };\n");

    // Infinities and values beyond the card's floats are clamped to the largest float with their
    // sign, NaN prints as 0: never "inf", "nan" or hundreds of digits.
    const double inf = std::numeric_limits<double>::infinity();
    // This is the decimal expansion of the largest finite float.
    const std::string largest = "340282346638528859811704183484516925440";
    struct Case {
        double value;
        std::string printed;
    };
    // -1e-9 rounds to zero but keeps its sign, which gives -0.00000.
    for (const Case& c : {Case{inf, largest + ".00000"}, Case{-inf, "-" + largest + ".00000"},
                          Case{1e300, largest + ".00000"}, Case{-1e300, "-" + largest + ".00000"},
                          Case{std::nan(""), "0.00000"}, Case{-1e-9, "-0.00000"}}) {
        const Appended line = Emit([&](LowLevelShader& s) { s.EmitMulScalar(0, 0, c.value); });
        EXPECT_EQ(line.text, "MUL t0, t0, " + c.printed + ";\n") << c.value;
    }
    // The clamp also applies to EmitMax, which keeps its six decimals.
    EXPECT_EQ(Emit([&](LowLevelShader& s) { s.EmitMax(inf); }).text, "MAX t0, t0, " + largest + ".000000;\n");
}
