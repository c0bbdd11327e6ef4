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
    EXPECT_EQ(Body([](LowLevelShader& s) { s.EmitNeighbourMinAxis(false, 0, 9); }), "");
    EXPECT_EQ(Body([](LowLevelShader& s) { s.EmitNeighbourMinAxis(true, -2, 9); }), "");
    const std::string one = Body([](LowLevelShader& s) { s.EmitNeighbourMinAxis(false, 1, 9); });
    EXPECT_EQ(one, "ADD t1, tc, { -1.0, 0.0, 0, 0 };\nTEX t1, t1, texture[0], RECT;\nMIN t0, t1, t0;\n"
                   "ADD t1, tc, { 1.0, 0.0, 0, 0 };\nMIN t1.x, t1.x, 8.5;\nTEX t1, t1, texture[0], RECT;\n"
                   "MIN t0, t1, t0;\n");
    LowLevelShader s;
    s.BeginProgram(0, 4, true, false, 1.0);
    const int32_t before = s.InstructionCount();
    s.EmitNeighbourMinAxis(true, 2, 9);
    EXPECT_EQ(s.InstructionCount() - before, 2 * 14);
}

// A fresh pass takes the whole radius while the card's limits allow it; each limit it reports
// shortens the part, and the last units kept for what follows count too. Never below 1.
TEST(FlipPrograms, NeighbourMinPartsFitTheCardsLimits) {
    LowLevelShader s;
    s.SetNativeLimit(100000);
    s.SetLimits({1000, 1000, 32, 1000});
    s.BeginProgram(0, 4, true, false, 1.0);
    EXPECT_EQ(s.NeighbourMinRadiusThatFits(64, 20), 64);
    EXPECT_EQ(s.NeighbourMinRadiusThatFits(0, 20), 1);
    s.SetLimits({1000, 1000, 32, 200});
    EXPECT_EQ(s.NeighbourMinRadiusThatFits(200, 20), 92);  // (200 - 16) literals, two a radius step
    s.SetLimits({40, 1000, 32, 1000});
    EXPECT_EQ(s.NeighbourMinRadiusThatFits(200, 20), 19);  // 38 reads beside the fetch and one more
    s.SetLimits({1000, 12, 32, 1000});
    EXPECT_EQ(s.NeighbourMinRadiusThatFits(200, 20), 5);
    s.SetLimits({});
    const int32_t used = s.InstructionCount();
    s.SetNativeLimit(used + 6 + 20 + 14 * 5);
    EXPECT_EQ(s.NeighbourMinRadiusThatFits(200, 20), 5);  // room for 5 taps on either side
    const int32_t r = s.NeighbourMinRadiusThatFits(200, 20);
    s.EmitNeighbourMinAxis(false, r, 300);
    EXPECT_TRUE(s.HasRoom(20));  // the reserve still fits after the part
    s.SetNativeLimit(10);
    EXPECT_EQ(s.NeighbourMinRadiusThatFits(200, 20), 1);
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
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitNeighbourMinAxis(false, 1, W); }),
                                       src, minimum));
    FloatBufferRGBA columnMinimum;
    ASSERT_TRUE(GpuHarness::RunProgram(dev.gl, Program([](LowLevelShader& s) { s.EmitNeighbourMinAxis(true, 1, H); }),
                                       src, columnMinimum));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            EXPECT_EQ(flipped.Row(y)[x].r, W - 1 - x);
            EXPECT_EQ(flipped.Row(y)[x].g, H - 1 - y);
            // Reads past the border clamp to the edge texel.
            EXPECT_EQ(minimum.Row(y)[x].r, std::max(x - 1, 0)) << x << "," << y;
            EXPECT_EQ(minimum.Row(y)[x].g, y) << x << "," << y;
            EXPECT_EQ(columnMinimum.Row(y)[x].r, x) << x << "," << y;
            EXPECT_EQ(columnMinimum.Row(y)[x].g, std::max(y - 1, 0)) << x << "," << y;
        }
}
