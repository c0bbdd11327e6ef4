// The blur pass programs as text, their weights on the card, and the octave blur of an impulse and
// of a constant image.
#include <gtest/gtest.h>

#include <string>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "support/GpuCompare.h"
#include "support/GpuTestTools.h"

using GpuHarness::PipelineOnCard;

namespace {

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string Emitted(const std::function<void(LowLevelShader&)>& emit, int32_t* count = nullptr) {
    LowLevelShader shader;
    shader.BeginProgram(2, 4, false, false, 1.0);
    const size_t head = shader.Text().size();
    const int32_t before = shader.InstructionCount();
    emit(shader);
    if (count) *count = shader.InstructionCount() - before;
    return shader.Text().substr(head);
}

using GpuTestTools::BlurTool;

float At(const FloatBufferRGBA& img, int x, int y) { return img.Row(y)[x].r; }

}  // namespace

TEST(BlurPrograms, TextOfTheTapDecimationAndUpsamplingPasses) {
    int32_t count = 0;
    const std::string taps3 = Emitted([](LowLevelShader& s) { s.EmitBlurTaps(3); }, &count);
    EXPECT_EQ(taps3,
              "MUL t0, t0, 0.50000;\n"
              "MOV t3, fragment.texcoord[0].zwzw;\nTEX t2, t3, texture[2], RECT;\n"
              "MOV t3, fragment.texcoord[1].xyxy;\nTEX t3, t3, texture[2], RECT;\n"
              "ADD t2, t2, t3;\nMAD t0, t2, 0.25000, t0;\n");
    EXPECT_EQ(count, 14);
    // Counts below 3 act as 3, above 7 as 7; the 7-tap row ends with 0.015625.
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitBlurTaps(1); }), taps3);
    const std::string taps7 = Emitted([](LowLevelShader& s) { s.EmitBlurTaps(12); });
    EXPECT_EQ(Lines(taps7), 19);
    EXPECT_NE(taps7.find("MAD t0, t2, 0.01562, t0;\n"), std::string::npos);
    EXPECT_NE(taps7.find("fragment.texcoord[3].xyxy"), std::string::npos);

    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitDecimatedBlur(true, 4.0, 1920, 1080, 1); }),
              "ADD t1, tc, -0.4;\nMUL t1, t1, { 4.00, 1., 1., 1. };\nMIN t1.x, t1, 1919.5;\nTEX t0, t1, texture[2], RECT;\n");
    const std::string two = Emitted([](LowLevelShader& s) { s.EmitDecimatedBlur(false, 2.0, 64, 48, 2); });
    EXPECT_NE(two.find("MIN t1.y, t1, 47.5;\nADD t2, t1.xyxy, { 0., 0., 0., 1. };\n"), std::string::npos);
    EXPECT_NE(two.find("MUL t0, t2, 0.50000;\n"), std::string::npos);
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitDecimatedBlur(true, 2.0, 9, 9, 12); }),
              Emitted([](LowLevelShader& s) { s.EmitDecimatedBlur(true, 2.0, 9, 9, 9); }));
    EXPECT_EQ(Lines(Emitted([](LowLevelShader& s) { s.EmitDecimatedBlur(true, 2.0, 9, 9, -3); })), 4);

    const std::string up = Emitted([](LowLevelShader& s) { s.EmitBSplineUpsample(false, 3.0, true, 10, 20); }, &count);
    EXPECT_EQ(Lines(up), 25);
    EXPECT_EQ(count, 50);
    EXPECT_NE(up.find("MAD Rt, tc, { 1., 0.33, 1., 1. }, {  0., -0.1, 0., 0. };\nMIN Rt.y, Rt, 19.5;\n"),
              std::string::npos);
}

TEST(BlendPrograms, OrdersGainsAmountsAndDisplayModes) {
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitTextureBlend(0.4, 4, 0.99999, 3); }),
              "TEX t2, tc, texture[3], RECT;\nMOV t2, t2.bgra;\nMUL t2, t2, 0.99999;\nMOV_SAT t1, 0.40000;\n"
              "LRP t0, t1, t0, t2;\n");
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitTextureBlend(1.5, 5, 1.0, 1); }),
              "TEX t2, tc, texture[1], RECT;\nMOV_SAT t1, 1.50000;\nLRP t0, t1, t0, t2;\n");
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitMaskedBlend(0, 1, 1.0, 0.0, 3); }),
              "TEX t2, tc, texture[3], RECT;\nMOV t2, t2.gbar;\nLRP t0, t1, t0, t2;\n");
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitMaskedBlend(1, 3, 2.0, 0.3, 3); }), "MOV t0, t1;\n");
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitMaskedBlend(3, 0, 1.0, 0.25, 3); }),
              "MOV_SAT t0, t0;\nLRP t2, 0.2500, { 0.65, 0., 0., 0. }, t0;\nLRP t0, t1, t0, t2;\n");
    EXPECT_EQ(Emitted([](LowLevelShader& s) { s.EmitMaskedBlend(4, 0, 1.0, 0.5, 3); }),
              "MOV_SAT t0, t0;\nLRP t2, 0.5000, { 0.0, 0., 1., 0. }, t0;\nLRP t0, t1, t2, t0;\n");
}

// Single passes on the card: each weight lands on the texel the pass reads it from.
TEST(BlurPrograms, DecimationAndUpsamplingWeightsOnTheCard) {
    GpuHarness::Device device;
    GPU_REQUIRE_DISPLAY(device);
    ASSERT_TRUE(device.usable);
    FloatBufferRGBA impulses, out;
    ASSERT_TRUE(impulses.AllocatePixels(64, 4, false));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) impulses.Row(y)[x] = {x == 21 || x == 40 ? 1.0f : 0.0f, 0, 0, 0};

    LowLevelShader down;
    down.BeginProgram(0, 4, false, false, 1.0);
    down.EmitDecimatedBlur(true, 2.0, 64, 4, 5);
    down.EndProgram(false, false, false);
    ASSERT_TRUE(GpuHarness::RunProgram(device.gl, down.Text(), impulses, out));
    // Output k reads around input 2k: 21 is a first neighbour of 20 and 22, 40 the centre of 20.
    EXPECT_NEAR(At(out, 10, 1), 0.25f, 1e-4);
    EXPECT_NEAR(At(out, 11, 1), 0.25f, 1e-4);
    EXPECT_NEAR(At(out, 20, 1), 0.375f, 1e-4);
    EXPECT_NEAR(At(out, 19, 1), 0.0625f, 1e-4);
    EXPECT_NEAR(At(out, 21, 1), 0.0625f, 1e-4);
    EXPECT_NEAR(At(out, 12, 1), 0.0f, 1e-6);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) impulses.Row(y)[x] = {x == 10 ? 1.0f : 0.0f, 0, 0, 0};
    LowLevelShader up;
    up.BeginProgram(0, 4, false, false, 1.0);
    up.EmitBSplineUpsample(true, 2.0, true, 64, 4);
    up.EndProgram(false, false, false);
    ASSERT_TRUE(GpuHarness::RunProgram(device.gl, up.Text(), impulses, out));
    const float want[9] = {0.0f, 0.020833f, 0.166667f, 0.479167f, 0.666666f, 0.479167f, 0.166667f, 0.020833f, 0.0f};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(At(out, 16 + i, 2), want[i], 1e-4) << "output texel " << 16 + i;
}

TEST(GpuBlur, SmallRadiiAreBinomialTapBlursAndLargeOnesKeepAConstant) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA impulse, out;
    ASSERT_TRUE(impulse.AllocatePixels(256, 256, false));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) impulse.Row(y)[x] = {x == 100 && y == 120 ? 1.0f : 0.0f, 0, 0, 0};

    struct Case {
        double length;  // 1.5 radius W
        std::vector<float> weights;
    };
    const Case cases[] = {{3, {0.25f, 0.5f, 0.25f}}, {9, {0.0625f, 0.25f, 0.375f, 0.25f, 0.0625f}},
                          {13, {0.015625f, 0.09375f, 0.234375f, 0.3125f, 0.234375f, 0.09375f, 0.015625f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blur length " << c.length);
        BlurTool blur(c.length / (1.5 * 256));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&blur}, impulse, out));
        const int half = static_cast<int>(c.weights.size()) / 2;
        for (int dy = -half - 1; dy <= half + 1; ++dy)
            for (int dx = -half - 1; dx <= half + 1; ++dx) {
                const bool inside = std::abs(dx) <= half && std::abs(dy) <= half;
                const float want = inside ? c.weights[dx + half] * c.weights[dy + half] : 0.0f;
                EXPECT_NEAR(At(out, 100 + dx, 120 + dy), want, 2e-4) << dx << ", " << dy;
            }
    }

    // Two octaves down with tap blurs at both coarse levels, and back up: a constant stays.
    FloatBufferRGBA constant;
    ASSERT_TRUE(constant.AllocatePixels(256, 256, false));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) constant.Row(y)[x] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (double radius : {0.2, 0.6}) {
        BlurTool blur(radius);
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&blur}, constant, out));
        EXPECT_LE(GpuHarness::Difference(constant, out).Max(), 2e-3) << "radius " << radius;
    }
}

// An image narrower and lower than its render targets: the short tap blurs read up to four texels
// past its right and bottom edges, where the targets hold what earlier draws left. The edge texels
// repeat there, as on the processor, so a constant stays up to the last column and row.
TEST(GpuBlur, ShortBlursRepeatTheEdgeOfASmallImage) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA constant, out;
    ASSERT_TRUE(constant.AllocatePixels(64, 40, false));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) constant.Row(y)[x] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (double radius : {0.02, 0.1, 0.15}) {
        BlurTool blur(radius);
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&blur}, constant, out));
        EXPECT_LE(GpuHarness::Difference(constant, out).Max(), 1e-5) << "radius " << radius;
    }
}

// Passes the picture through and leaves both render targets at `level` past it.
struct Floodlight : PipelineScope::ToolBase {
    float level;
    explicit Floodlight(float l) : ToolBase('test', 1, 0), level(l) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override {
        glClearColor(level, level, level, 1.0f);
        p.GraphicsContext()->Clear();
        p.FlushPass(true);
        p.GraphicsContext()->Clear();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    void RenderCpu(Pipeline&, CpuContext&) override {}
};

// The long blurs (decimation, tap blurs at the coarse levels, B-spline back up) read past the
// right and bottom edges of each level too. They repeat the edge there as well: a constant stays
// to the last column and row, and a picture blurs alike whether the targets were left dark or
// bright past it.
TEST(GpuBlur, LongBlursReadOnlyTheImage) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA constant, ramp, first, out;
    ASSERT_TRUE(constant.AllocatePixels(64, 40, false));
    ASSERT_TRUE(ramp.AllocatePixels(64, 40, false));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            constant.Row(y)[x] = {0.3f, 0.6f, 0.9f, 1.0f};
            ramp.Row(y)[x] = {x / 64.0f, y / 40.0f, 0.5f, 1.0f};
        }
    Floodlight dark(0.0f), bright(50.0f);
    // Blur lengths 29, 58, 96 and 192 texels: one to three octaves, with and without tap blurs.
    for (double radius : {0.3, 0.6, 1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        BlurTool blur(radius);
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&bright}, constant, out));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&blur}, constant, out));
        EXPECT_LE(GpuHarness::Difference(constant, out).Max(), 2e-3);
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&dark}, ramp, out));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&blur}, ramp, first));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&bright}, ramp, out));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&blur}, ramp, out));
        EXPECT_LE(GpuHarness::Difference(first, out).Max(), 1e-6);
    }
}
