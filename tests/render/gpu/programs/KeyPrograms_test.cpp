// The keyer's matte, its levels and the key combination: text, and on the card the matte's edges.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/gpu/LowLevelShader.h"
#include "tests/support/GpuHarness.h"
#include "tests/support/KernelTestImages.h"

namespace {

using Body = std::function<void(LowLevelShader&)>;

// Runs call on a fresh shader whose program is begun with temps temporaries but never ended, and
// returns only the text the call appended, so the expectations below do not depend on what
// BeginProgram writes.
std::string Appended(const Body& call, int temps = 4) {
    LowLevelShader s;
    s.BeginProgram(0, temps, true, false, 1.0);
    const size_t before = s.TextLength();
    call(s);
    return s.Text().substr(before);
}

// Unlike Appended, this closes the program with EndProgram and returns the whole text, which is
// what the card tests need in order to load and run it.
std::string Program(const Body& body) {
    LowLevelShader s;
    s.BeginProgram(0, 4, true, false, 1.0);
    body(s);
    s.EndProgram(false, false, false);
    return s.Text();
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Edges spanning 0 to 1 with no ramps, passed for the windows a test leaves wide open.
const float kAll[4] = {0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace

TEST(KeyPrograms, MatteText) {
    const float soft[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    // The 0.0005 gap between the lower lightness edges is treated as a hard step: the expected
    // text prints its scale as 0.00000 and uses a CMP, as for kAll's zero-width saturation edges.
    // soft's hue ramp 0.2 to 0.4 instead gives a scale of 1 / 0.2 = 5.
    const float narrow[4] = {0.3f, 0.3005f, 0.6f, 0.6f};
    const std::string text = Appended([&](LowLevelShader& s) {
        s.EmitKeyerMatte(0.5f, soft, kAll, narrow, 3, 256, 256, 2, 2, 1.0, 0, false);
    });
    // rfind at position 0 is a starts-with check: the appended text must begin by declaring three
    // more temporaries, saving t0 in t6 and reading texture[2] with its channels swizzled.
    EXPECT_EQ(text.rfind("TEMP t4;\nTEMP t5;\nTEMP t6;\nMOV t6, t0;\nTEX t0, tc, texture[2], RECT;\nMOV t0, t0.bgra;\n", 0),
              0u);
    EXPECT_FALSE(Has(text, "MUL t0, t0,")) << "a gain of 1 writes nothing";
    // The hue shift of 0.5 is added and FRC wraps the sum back into [0, 1).
    EXPECT_TRUE(Has(text, "ADD t1, t3, { 0.50000, 0., 0., 0. };\nFRC t3.x, t1.x;\n"));
    // The narrow lightness edges and both saturation edges are hard steps.
    EXPECT_TRUE(Has(text,
                    "SUB t2, t3, { 0.20000, 0.00000, 0.30000, 1. };\n"
                    "MUL_SAT t0, t2, { 5.00000, 0.00000, 0.00000, 1. };\n"
                    "CMP t0.y, t2.y, 0.0, 1.0;\nCMP t0.z, t2.z, 0.0, 1.0;\n"
                    "SUB t2, { 0.80000, 1.00000, 0.60000, 1. }, t3;\n"
                    "MUL_SAT t1, t2, { 5.00000, 0.00000, 0.00000, 1. };\n"
                    "CMP t1.y, t2.y, 0.0, 1.0;\nCMP t1.z, t2.z, 0.0, 1.0;\n"
                    "SUB t2, t3, { 0.60000, 1.00000, 0.60000, 1. };\nCMP t0, t2, t0, t1;\n"
                    "MUL t1, t0.xxxx, t0.yyyy;\nMUL t5, t1, t0.zzzz;\nMOV t0, t6;\nMOV t0.a, t5.r;\n"));
    // With a gain of 2 and the other model flag set, the key is scaled and summed with DP3, then
    // split by FLR and SUB before a table read on texture[3].
    const std::string hsi = Appended([&](LowLevelShader& s) {
        s.EmitKeyerMatte(0.0f, kAll, kAll, kAll, 3, 256, 256, 2, 0, 2.0, 1, true);
    });
    EXPECT_TRUE(Has(hsi, "MUL t0, t0, 2.00000;\nDP3 t1, t0, 1.0;\n"));
    EXPECT_TRUE(Has(hsi, "MUL t1, t0, 255.99609;\nFLR t0, t1;\nSUB t0, t1, t0;\nMUL t1.x, t0, 256.00000;\n"
                         "TEX t0, t1, texture[3], RECT;\n"));
    EXPECT_FALSE(Has(hsi, "TEMP t4;\nTEMP t5;\nTEMP t6;\nMOV t6, t0;\nTEX t0, tc, texture[2], RECT;\nMIN"));
    // With the last argument true, alpha becomes 1 minus the matte instead of the matte itself.
    EXPECT_TRUE(Has(hsi, "SUB t0.a, 1.0, t5.r;\n"));

    // Levels 0 to 1 leave alpha unchanged, so no text is emitted.
    EXPECT_EQ(Appended([](LowLevelShader& s) { s.EmitMatteLevels(0.0, 1.0); }), "");
    // Equal levels make a step: alpha 0.51 gives 0.51 * 100 - 50 = 1 and alpha 0.49 gives -1,
    // which saturates to 0.
    EXPECT_EQ(Appended([](LowLevelShader& s) { s.EmitMatteLevels(0.5, 0.5); }), "MAD_SAT t0.a, t0.a, 100.00000, -50.00000;\n");
}

// Every case is bracketed by the read of texture[1] and the LRP that blends by t1. Modes 2 with
// second 0 and 9 add nothing in between.
TEST(KeyPrograms, CombineText) {
    struct Case {
        int mode, second;
        const char* lines;  // between the read of the unprocessed image and the blend
    };
    // Union of t1 and t4 as t1 + t4 - t4 * t1, saturated: 0.5 and 0.5 give 0.75.
    const char* const unionC = "MUL t3, t4, t1;\nSUB t3, t4, t3;\nADD_SAT t1, t1, t3;\n";
    const Case cases[] = {
        {2, 0, ""},
        {0, 0, "MUL_SAT t1, t1, t5;\n"},
        {1, 2, "MOV t1, t5;\nMUL_SAT t1, t1, t4;\n"},
        {3, 0, "SUB_SAT t1, 1.0, t1;\nMUL_SAT t1, t1, t5;\n"},
        {4, 0, "SUB_SAT t5, 1.0, t5;\nMUL_SAT t1, t1, t5;\n"},
        {5, 0, "MUL t3, t5, t1;\nSUB t3, t5, t3;\nADD_SAT t1, t1, t3;\n"},
        {2, 3, unionC},
        {2, 1, unionC},
        {9, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Appended([&](LowLevelShader& s) { s.EmitKeyCombine(c.mode, c.second, 1); }),
                  std::string("TEX t2, tc, texture[1], RECT;\n") + c.lines + "LRP t0, t1, t0, t2;\n")
            << c.mode << " " << c.second;
}

// Needs 32-bit float targets and a display; GPU_REQUIRE_DISPLAY runs before usable is asserted.
TEST(KeyProgramsOnCard, MatteEdges) {
    GpuHarness::Device dev;
    dev.gl.SetFloat32(true);
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    // Row 0: greys around a hard lightness range [0.3, 0.6]; row 1: the same greys against a soft one.
    const float greys[] = {0.0f, 0.29f, 0.3f, 0.45f, 0.6f, 0.61f, 1.0f};
    // Both edge greys 0.3 and 0.6 are inside the hard range; 0.29 and 0.61 are outside.
    const float hard[] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    constexpr int n = 7;
    FloatBufferRGBA working, key;
    KernelTest::Fill(working, n, 1, FloatPixelRGBA{0.2f, 0.4f, 0.6f, 0.9f});
    KernelTest::Fill(key, n, 1, [&](int x, int) { return FloatPixelRGBA{greys[x], greys[x], greys[x], 1.0f}; });
    GpuHarness::PassSetup setup;
    setup.textures = {{2, &key}};
    const float hardRange[4] = {0.3f, 0.3f, 0.6f, 0.6f};
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([&](LowLevelShader& s) {
                                           s.EmitKeyerMatte(0.0f, kAll, kAll, hardRange, 3, 256, 256, 2, 0, 1.0, 0, false);
                                       }),
                                       working, out, setup));
    for (int x = 0; x < n; ++x) {
        EXPECT_EQ(out.Row(0)[x].a, hard[x]) << greys[x];
        // Only alpha is replaced: the program restores t0 from t6, so r and b keep the working
        // image's values.
        EXPECT_EQ(out.Row(0)[x].r, 0.2f);
        EXPECT_EQ(out.Row(0)[x].b, 0.6f);
    }
    // Soft edges 0.2 -> 0.4 and 0.6 -> 0.8, inverted.
    const float softRange[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([&](LowLevelShader& s) {
                                           s.EmitKeyerMatte(0.0f, kAll, kAll, softRange, 3, 256, 256, 2, 0, 1.0, 0, true);
                                       }),
                                       working, out, setup));
    // Traced on the ramps: 0.29 gives (0.29 - 0.2) / 0.2 = 0.45, 0.3 gives 0.5, and 0.61 gives
    // (0.8 - 0.61) / 0.2 = 0.95. The matte is inverted, so 1 minus these is expected.
    const float soft[] = {0.0f, 0.45f, 0.5f, 1.0f, 1.0f, 0.95f, 0.0f};
    for (int x = 0; x < n; ++x) EXPECT_NEAR(out.Row(0)[x].a, 1.0f - soft[x], 1e-5) << greys[x];

    // A hue range around cyan picks pure red once the hue is shifted by half a turn; green stays out.
    FloatBufferRGBA colours;
    KernelTest::Fill(colours, 2, 1, [](int x, int) {
        return x == 0 ? FloatPixelRGBA{0.8f, 0.1f, 0.1f, 1.0f} : FloatPixelRGBA{0.1f, 0.8f, 0.1f, 1.0f};
    });
    FloatBufferRGBA working2;
    KernelTest::Fill(working2, 2, 1, FloatPixelRGBA{0.5f, 0.5f, 0.5f, 1.0f});
    setup.textures = {{2, &colours}};
    // Red's hue of 0 shifted by 0.5 lands at 0.5, inside the full part 0.48 to 0.52. Green's hue
    // of about 1/3 moves to about 0.83, outside the window.
    const float cyan[4] = {0.45f, 0.48f, 0.52f, 0.55f};
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([&](LowLevelShader& s) {
                                           s.EmitKeyerMatte(0.5f, cyan, kAll, kAll, 3, 256, 256, 2, 0, 1.0, 0, false);
                                       }),
                                       working2, out, setup));
    EXPECT_EQ(out.Row(0)[0].a, 1.0f);
    EXPECT_EQ(out.Row(0)[1].a, 0.0f);
}
