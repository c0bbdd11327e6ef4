// The programs that re-read their input elsewhere: text, and on the card the texels they land on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/gpu/LowLevelShader.h"
#include "tests/support/GpuHarness.h"
#include "tests/support/KernelTestImages.h"

namespace {

std::string Body(void (*call)(LowLevelShader&), int unit = 0) {
    LowLevelShader s;
    s.BeginProgram(unit, 4, true, false, 1.0);
    const size_t before = s.TextLength();
    call(s);
    return s.Text().substr(before);
}

std::string Program(void (*call)(LowLevelShader&)) {
    LowLevelShader s;
    s.BeginProgram(0, 4, true, false, 1.0);
    call(s);
    s.EndProgram(false, false, false);
    return s.Text();
}

}  // namespace

TEST(FlipPrograms, Text) {
    EXPECT_EQ(Body([](LowLevelShader& s) { s.EmitFlip(1920, 1080); }, 2),
              "SUB t1, { 1919.6, 1079.6, 0., 0. }, tc;\nTEX t0, t1, texture[2], RECT;\n");
    EXPECT_EQ(Body([](LowLevelShader& s) { s.EmitNeighbourMin(0); }), "");
    EXPECT_EQ(Body([](LowLevelShader& s) { s.EmitNeighbourMin(-2); }), "");
    const std::string one = Body([](LowLevelShader& s) { s.EmitNeighbourMin(1); });
    std::string expected;
    for (const char* o : {"-1.0, -1.0", "0.0, -1.0", "1.0, -1.0", "-1.0, 0.0", "1.0, 0.0", "-1.0, 1.0", "0.0, 1.0",
                          "1.0, 1.0"})
        expected += std::string("ADD t1, tc, { ") + o + ", 0, 0 };\nTEX t1, t1, texture[0], RECT;\nMIN t0, t1, t0;\n";
    EXPECT_EQ(one, expected);
    LowLevelShader s;
    s.BeginProgram(0, 4, true, false, 1.0);
    const int32_t before = s.InstructionCount();
    s.EmitNeighbourMin(2);
    EXPECT_EQ(s.InstructionCount() - before, 6 * 24);
}

TEST(FlipProgramsOnCard, TexelsReached) {
    GpuHarness::Device dev;
    dev.gl.SetFloat32(true);
    GPU_REQUIRE_DISPLAY(dev);
    ASSERT_TRUE(dev.usable);
    constexpr int W = 7, H = 5;
    FloatBufferRGBA src;
    KernelTest::Fill(src, W, H, [](int x, int y) {
        return FloatPixelRGBA{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x * 10 + y), 1.0f};
    });
    FloatBufferRGBA flipped, minimum;
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitFlip(W, H); }), src, flipped));
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitNeighbourMin(1); }), src, minimum));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            EXPECT_EQ(flipped.Row(y)[x].r, W - 1 - x);
            EXPECT_EQ(flipped.Row(y)[x].g, H - 1 - y);
            // Reads past the border clamp to the edge texel.
            EXPECT_EQ(minimum.Row(y)[x].r, std::max(x - 1, 0)) << x << "," << y;
            EXPECT_EQ(minimum.Row(y)[x].g, std::max(y - 1, 0)) << x << "," << y;
        }
}
