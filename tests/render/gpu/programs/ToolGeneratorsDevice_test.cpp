// The shape, curve-lookup and spatial generators on the card (Mesa): every program loads, and their
// values agree with the processor's kernels or with the formulas the tools rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CpuRender/CpuWeights.h"
#include "render/gpu/LowLevelShader.h"
#include "tests/support/DeviceTest.h"

namespace {

using namespace DeviceTest;

// t = (y·32 + x) / 1023 runs from 0 at (0, 0) to 1 at (31, 31). Red climbs to 1.6, blue falls from
// 1.6 to 0.6 and alpha moves between 0.25 and 0.75, so every program gets non-uniform input with
// channels above 1.
FloatPixelRGBA Ramp(int x, int y) {
    const float t = static_cast<float>(y * 32 + x) / 1023.0f;
    return {t * 1.6f, t * 0.7f, 1.6f - t, 0.25f + 0.5f * t};
}

}  // namespace

// Runs each generator once with arbitrary arguments and checks only that RunProgram succeeds. The
// output is not compared, so a program that loads but computes wrong values still passes here.
TEST(ToolGeneratorsDevice, EveryProgramLoads) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    const Image source(Ramp);
    const std::pair<const char*, Body> programs[] = {
        {"vignette", [](LowLevelShader& s) { s.EmitVignette(16, 16, 10, 1.5, 0.5, 0.3, 0.8, 0.2, 0.3, 0.4); }},
        {"gradient", [](LowLevelShader& s) { s.EmitGradient(0, 0, 30, 20, 0.7, 0.5, 2, 1, 0.5, 1.2); }},
        {"grad exposure", [](LowLevelShader& s) { s.EmitGradExposure(2, 0, 0, 30, 20, 0.7, 0.5, 2, 1, 0.5, 1.2); }},
        {"tilt band", [](LowLevelShader& s) { s.EmitTiltBand(16, 16, 16, 0, 16, 16, 16, 32, 1.1); }},
        {"spot exposure", [](LowLevelShader& s) { s.EmitSpotExposure(2, 16, 16, 10, 1.1, 0.5, 0.5, 0.7, 1, 1, 1); }},
        {"spot fill", [](LowLevelShader& s) { s.EmitSpotFill(0.5, 2, 1, 0.5, 1, 16, 16, 10, 1.1, 0.5, 0.5, 0.7); }},
        {"spot shadow fill",
         [](LowLevelShader& s) { s.EmitSpotShadowFill(3, 1024, 2, 2.2, 1, 1, 1, 1, 1, 1, 16, 16, 10, 1, 0.5, 0.5, 1); }},
        {"curve lookup", [](LowLevelShader& s) { s.EmitCurveLookup(3, 1024, 2, 2.2, 1, 1, 1, 1, 1, 1); }},
        {"grain taps", [](LowLevelShader& s) { s.EmitGrainTaps(true, 7.2, 3, 0, "rrrr", 0.5); }},
        {"film grain", [](LowLevelShader& s) { s.EmitFilmGrain(1, 2, 3, 0.5, 0.2, 0.5, 0.8); }},
        {"diffusion", [](LowLevelShader& s) { s.EmitDiffusion(0, 0.5, 0.3, 0.2, 1, 1, 1, 2); }},
        {"diffusion 2", [](LowLevelShader& s) { s.EmitDiffusion2(0.5, 0.3, 0.2, 1, 1, 1, 2); }},
        {"bilinear", [](LowLevelShader& s) { s.EmitBilinearSample(); }},
        {"channel resample", [](LowLevelShader& s) { s.EmitChannelResample(16, 16, 1.2, 'g'); }},
        {"rgb resample", [](LowLevelShader& s) { s.EmitRGBResample(16, 16, 1.0, 1.1, 1.2); }},
        {"highlight key", [](LowLevelShader& s) { s.EmitHighlightKey(0.5, 1.5, 2); }},
        {"pre streak", [](LowLevelShader& s) { s.EmitPreStreak(32); }},
        {"streak resample", [](LowLevelShader& s) { s.EmitStreakResample(32, 2, 1.5); }},
        {"mirrored ghost", [](LowLevelShader& s) { s.EmitMirroredGhost(32, 32, 2, 0.5); }},
    };
    PassSetup setup;
    // Units 1 and 3 also get the ramp. The curve lookups are emitted with 3 as their first
    // argument and read texture[3], and the streak resample reads its unstreaked frame from unit
    // 1.
    setup.textures = {{1, &source}, {3, &source}};
    for (const auto& [name, body] : programs) {
        FloatBufferRGBA out;
        // The name goes into the failure message so the failing program can be told apart, and
        // EXPECT lets the loop go on through the rest.
        EXPECT_TRUE(GpuHarness::RunProgram(d.gl, Program(body), source, out, setup)) << name;
    }
}

TEST(ToolGeneratorsDevice, ShapedWeightsAgreeWithTheProcessor) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    const auto grey = [](int, int) { return FloatPixelRGBA{0.8f, 0.4f, 0.2f, 1.0f}; };
    const float colour[4] = {0.2f, 0.5f, 1.5f, 1.0f};
    // Each case pairs a card program with the processor kernel at the same geometry and colour.
    // The card's positions are the processor's plus 0.5 (14, 18 becomes 14.5, 18.5), and its
    // colour arguments 0.2, 0.5, 1.5 are those of colour.
    struct Case {
        const char* name;
        Body card;
        std::function<void(const KernelRegion&)> processor;
    };
    // The processor weighs pixel (x, y) at x, y; the card at its texel centre: positions move by half a texel.
    const Case cases[] = {
        {"vignette", [](LowLevelShader& s) { s.EmitVignette(14.5, 18.5, 12, 1.25, 0.6, 0.3, 0.8, 0.2, 0.5, 1.5); },
         [&](const KernelRegion& r) { CpuRender::Vignette(r, 14, 18, 12, 1.25f, 0.6f, 0.3f, 0.8f, colour); }},
        {"gradient", [](LowLevelShader& s) { s.EmitGradient(4.5, 6.5, 28.5, 20.5, 0.7, 0.6, 0.2, 0.5, 1.5, 1.25); },
         [&](const KernelRegion& r) { CpuRender::Gradient(r, 4, 6, 28, 20, 1.25f, 0.7f, 0.6f, colour); }},
        {"grad exposure", [](LowLevelShader& s) { s.EmitGradExposure(1.0, 4.5, 6.5, 28.5, 20.5, 0.7, 0.6, 0.2, 0.5, 1.5, 1.25); },
         [&](const KernelRegion& r) { CpuRender::GradMul(r, 4, 6, 28, 20, 1.25f, 0.7f, 0.6f, colour); }},
        {"spot exposure", [](LowLevelShader& s) { s.EmitSpotExposure(1.0, 14.5, 18.5, 12, 1.25, 0.6, 0.3, 0.8, 0.2, 0.5, 1.5); },
         [&](const KernelRegion& r) { CpuRender::SpotMul(r, 14, 18, 12, 1.25f, 0.6f, 0.3f, 0.8f, colour); }},
    };
    for (const Case& c : cases) {
        // Source and expected are rebuilt for each case because the processor kernel overwrites
        // expected in place through InPlace.
        const Image source(grey);
        Image expected(grey);
        c.processor(InPlace(expected));
        FloatBufferRGBA out;
        ASSERT_TRUE(GpuHarness::RunProgram(d.gl, Program(c.card), source, out)) << c.name;
        // 1e-3 bounds the largest channel difference over the frame. Streaming the difference
        // itself shows where and by how much on failure.
        EXPECT_LT(GpuHarness::Difference(out, expected).Max(), 1e-3f) << c.name << ": " << GpuHarness::Difference(out, expected);
    }
}

TEST(ToolGeneratorsDevice, HighlightKeyValues) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    const Image source(
        [](int x, int) {
            const float v[4] = {0.75f, 1.0f, 1.5f, -0.2f};
            return FloatPixelRGBA{v[x], 3.0f, 0.5f, 1.0f};
        },
        4, 1);
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, Program([](LowLevelShader& s) { s.EmitHighlightKey(0.5, 1.5, 2.0); }),
                                       source, out));
    // Each channel is weighed by its own value: t = clamp(v - 0.5, 0, 1), weight = min(2t, 1)² + 1
    // - min(2 - 2t, 1)², result = weight·v. So 0.75 gives t 0.25, weight 0.25 and 0.1875; 1.0
    // gives weight 1; 1.5 gives weight 2 and 3.0; and -0.2 clamps to 0.
    const float expected[4] = {0.1875f, 1.0f, 3.0f, 0.0f};
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(out.Row(0)[x].r, expected[x], 1e-5f) << x;
        // Green 3.0 clamps t to 1, giving weight 2 and 6.0. Blue 0.5 gives t 0 and so 0. Alpha 1.0
        // gives t 0.5, weight 1 and 1.0.
        EXPECT_NEAR(out.Row(0)[x].g, 6.0f, 1e-5f);
        EXPECT_NEAR(out.Row(0)[x].b, 0.0f, 1e-6f);
        EXPECT_NEAR(out.Row(0)[x].a, 1.0f, 1e-6f);
    }
}

TEST(ToolGeneratorsDevice, CurveTableIsReadUnfilteredAtEveryIndex) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    // 2048 entries in two rows; every input i / 2048 must read entry i exactly.
    constexpr int kRows = 2, kEntries = 1024 * kRows;
    std::vector<float> table(4 * kEntries);
    for (int i = 0; i < kEntries; ++i) {
        table[4 * i] = static_cast<float>(i);
        table[4 * i + 1] = static_cast<float>(i) + 0.25f;
        table[4 * i + 2] = static_cast<float>(i) + 0.5f;
        table[4 * i + 3] = 0.0f;
    }
    const Image source(
        [](int x, int y) {
            // u = i / 2048 for the linear index i = y·64 + x, so pixel i must read table entry i,
            // and the 64 × 32 picture covers all 2048 entries once.
            const float u = static_cast<float>(y * 64 + x) / kEntries;
            return FloatPixelRGBA{u, u, u, 1.0f};
        },
        64, 32);
    d.gl.CreateRenderTargets(64, 32, false);
    d.gl.MakeCurrent();
    d.gl.UploadTable(table.data(), kEntries, 3, 8);
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RunProgram(
        d.gl, Program([](LowLevelShader& s) { s.EmitCurveLookup(3, 1024, kRows, 1.0, 9, 1, 9, 1, 9, 1); }), source,
        out));
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const float i = static_cast<float>(y * 64 + x);
            const FloatPixelRGBA& p = out.Row(y)[x];
            // Exact comparison rather than a tolerance: a filtered or half-texel-shifted read
            // would mix neighbouring entries and give values between i and i + 1.
            const bool bad = p.r != i || p.g != i + 0.25f || p.b != i + 0.5f;
            // Every mismatch is counted, but only the first five are reported, so a systematic
            // misread does not flood the log.
            if (bad && wrong++ < 5) ADD_FAILURE() << i << ": " << p.r << " " << p.g << " " << p.b;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ToolGeneratorsDevice, GhostStreakLayoutAndResample) {
    FloatDevice d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    const Image source([](int x, int y) { return FloatPixelRGBA{static_cast<float>(x), static_cast<float>(y), 1, 1}; }, 6, 12);
    FloatBufferRGBA out;
    // The mirror maps column i, row j onto column 5 - i, row 11 - j.
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, Program([](LowLevelShader& s) { s.EmitMirroredGhost(6, 12, 1.0, 10.0); }),
                                       source, out));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x) {
            // The third argument 1 keeps the pixel and the fourth argument 10 weighs the mirrored
            // texel. At x = 0 red is 0 + 10·5 = 50; at x = 5 it is 5 + 0 = 5.
            EXPECT_FLOAT_EQ(out.Row(y)[x].r, x + 10.0f * (5 - x));
            EXPECT_FLOAT_EQ(out.Row(y)[x].g, y + 10.0f * (11 - y));
        }
    // H 12: rows 0..3 kept, 4..7 black, 8..11 copies of rows 0..3.
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, Program([](LowLevelShader& s) { s.EmitPreStreak(12); }), source, out));
    for (int y = 0; y < 12; ++y) {
        const float expected = y < 4 ? static_cast<float>(y) : y < 8 ? 0.0f : static_cast<float>(y - 8);
        EXPECT_FLOAT_EQ(out.Row(y)[2].g, expected) << y;
        // Blue is 1 throughout the source, so 0 in the middle band shows every channel is blacked
        // there.
        EXPECT_FLOAT_EQ(out.Row(y)[2].b, y < 4 || y >= 8 ? 1.0f : 0.0f) << y;
    }
    // Gain 0 leaves exactly the unstreaked frame of unit 1.
    const Image kept([](int x, int y) { return FloatPixelRGBA{0.1f * x, 0.2f, 0.05f * y, 1}; }, 6, 12);
    PassSetup setup;
    setup.textures = {{1, &kept}};
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, Program([](LowLevelShader& s) { s.EmitStreakResample(12, 0.0, 1.0); }),
                                       source, out, setup));
    EXPECT_EQ(GpuHarness::Difference(out, kept).Max(), 0.0f);
}
