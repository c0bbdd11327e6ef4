/*
 * Tests the card's fragment-program passes: folding linear colour operations, flushing and
 * swapping render targets, splitting passes when instruction reservations overflow, failing on a
 * program the driver refuses, building the noise textures, snapshots, moving the pass quad and
 * choosing the render size. Each test except the last needs a PipelineOnCard and a display. It
 * then drives the pipeline through small tools whose BuildGpuProgram calls the pipeline's pass
 * methods in a chosen order. The tools defined here return null from Clone, and only MatrixTool
 * has a processor render. The last test uses a thumbnail pass, so its size comes from the
 * thumbnail fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "support/GpuCompare.h"
#include "support/GpuTestTools.h"

using GpuHarness::PipelineOnCard;

namespace {

// The rectangle texture target, used when the noise textures are read back.
constexpr GLenum kRect = GL_TEXTURE_RECTANGLE_ARB;

// Tools whose whole effect is linear: on the card they fold, on the processor they multiply.
struct MatrixTool : PipelineScope::ToolBase {
    // Row i weighs input channel i (red, green, blue) and row 3 holds the offsets; column j gives
    // output channel j.
    ColorMatrix4 matrix;
    explicit MatrixTool(const ColorMatrix4& m) : ToolBase('expo', 1, 0), matrix(m) {}
    ToolBase* Clone() const override { return nullptr; }
    // The card path hands the matrix to AddMatrix instead of drawing, so neighbouring linear tools
    // can combine before a pass.
    void BuildGpuProgram(Pipeline& p) override { p.AddMatrix(matrix); }
    // The colour matrix as the card applies it: red, green and blue by the matrix, alpha kept.
    void RenderCpu(Pipeline&, CpuContext& c) override {
        FloatBufferRGBA& img = *c.CurrentImage();
        const auto& m = matrix.m;
        for (int y = 0; y < img.height; ++y)
            for (FloatPixelRGBA* px = img.Row(y); px != img.Row(y) + img.width; ++px) {
                // The inputs are copied first so green and blue are computed from the original
                // red, not the red just written.
                const double r = px->r, g = px->g, b = px->b;
                px->r = static_cast<float>(r * m[0][0] + g * m[1][0] + b * m[2][0] + m[3][0]);
                px->g = static_cast<float>(r * m[0][1] + g * m[1][1] + b * m[2][1] + m[3][1]);
                px->b = static_cast<float>(r * m[0][2] + g * m[1][2] + b * m[2][2] + m[3][2]);
            }
    }
};

using GpuTestTools::GainTool;

// A tool that reads the colour: flushes the pending operation and adds 0.25 to every channel.
struct OffsetTool : PipelineScope::ToolBase {
    OffsetTool() : ToolBase('expo', 1, 0) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override {
        // The pending gain is written into the program before the add, so with gain 2 the add sees
        // 2x and gives 2x + 0.25, not 2(x + 0.25).
        p.BeginProgram(true);
        p.FlushLinearOp();
        // Room for the add is reserved before it is emitted; a reservation can end the pass, as
        // the splitting test shows.
        p.ReserveInstructions(2);
        p.ProgramBuilder()->EmitAddVec(0, 0, 0.25, 0.25, 0.25, 0.25);
    }
    void RenderCpu(Pipeline&, CpuContext&) override {}
};

// Values go below 0 and above 1, and alpha cycles 0.2 to 0.6, so float targets must carry them
// unclamped. For example, texel (0, 0) is (-0.2, 0.3, 1.5, 0.2).
void Picture(FloatBufferRGBA& img, int w, int h) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Row(y)[x] = {0.1f * static_cast<float>(x) - 0.2f, 0.05f * static_cast<float>(y) + 0.3f,
                             1.5f - 0.1f * static_cast<float>(x + y), 0.2f + 0.1f * static_cast<float>(x % 5)};
}

ColorMatrix4 Saturation() {
    ColorMatrix4 m;
    m.SetRow(0, 0.7, 0.1, 0.1, 0.0);
    m.SetRow(1, 0.2, 0.8, 0.2, 0.0);
    m.SetRow(2, 0.1, 0.1, 0.7, 0.0);
    // Row 3 adds small offsets of both signs after the 3x3 part.
    m.SetRow(3, 0.02, -0.01, 0.03, 1.0);
    return m;
}

}  // namespace

TEST(PipelineGpuPasses, FoldedMatricesMatchTheProcessorAndKeepAlpha) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA picture;
    Picture(picture, 9, 6);

    MatrixTool saturation(Saturation());
    GainTool warm(1.2, 1.0, 0.8);
    ColorMatrix4 rotation;
    rotation.SetIdentity();
    rotation.Rotate(0.4);
    MatrixTool rotate(rotation);
    GpuHarness::ChannelDifference diff;
    // Two gains around two matrices give a chain the card can fold and the processor applies tool
    // by tool; the diff is kept per channel.
    ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, {&warm, &saturation, &rotate, &warm}, picture, diff));
    EXPECT_LT(diff.Max(), 2e-5f) << diff;
    // Alpha must match exactly, since neither path changes it.
    EXPECT_EQ(diff.channel[3], 0.0f) << "the matrix leaves the source's alpha: " << diff;
}

TEST(PipelineGpuPasses, PassesFlushDrawAndSwapInOrder) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    OGLContext& gl = card.Gl();
    LowLevelShader& shader = *p.ProgramBuilder();
    FloatBufferRGBA picture, out;
    Picture(picture, 5, 4);
    GainTool twice(2, 2, 2);
    OffsetTool offset;

    // gain 2, then a tool that reads the colour, then a pass flush, then gain 2 again: (2x + 0.25) * 2.
    struct Flush : PipelineScope::ToolBase {
        Flush() : ToolBase('expo', 1, 0) {}
        ToolBase* Clone() const override { return nullptr; }
        void BuildGpuProgram(Pipeline& q) override {
            // The draw index tells which target is drawn into; a flush must change it.
            const int drawn = q.GraphicsContext()->DrawIndex();
            q.FlushPass(true);
            EXPECT_NE(q.GraphicsContext()->DrawIndex(), drawn) << "a flush swaps the targets";
            EXPECT_FALSE(q.ProgramBuilder()->Text().empty()) << "and opens the next program";
        }
        void RenderCpu(Pipeline&, CpuContext&) override {}
    } flush;
    ASSERT_TRUE(GpuHarness::RenderOnCard(p, {&twice, &offset, &flush, &twice}, picture, out));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const FloatPixelRGBA s = picture.Row(y)[x], o = out.Row(y)[x];
            // At x = 0 red is -0.2, so the expected value is (2 * -0.2 + 0.25) * 2 = -0.3.
            EXPECT_NEAR(o.r, (2 * s.r + 0.25f) * 2, 1e-5f);
            EXPECT_NEAR(o.b, (2 * s.b + 0.25f) * 2, 1e-5f);
            // Only the offset touches alpha, so 0.2 becomes 0.45.
            EXPECT_NEAR(o.a, s.a + 0.25f, 1e-6f) << "channel gains leave alpha";
        }

    // A draw with no program open does nothing; a flush after a draw makes that draw the input.
    shader.Clear();
    const int drawIndex = gl.DrawIndex();
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
    EXPECT_EQ(gl.DrawIndex(), drawIndex);
    EXPECT_TRUE(shader.Text().empty());
    p.BeginProgram(true);
    const std::string open = shader.Text();
    // A second BeginProgram, with either flag, leaves an open program's text untouched.
    p.BeginProgram(false);
    EXPECT_EQ(shader.Text(), open) << "an open program stays as it is";
}

TEST(PipelineGpuPasses, ReservationsSplitPassesUnlessSinglePass) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    LowLevelShader& shader = *p.ProgramBuilder();
    FloatBufferRGBA picture, out;
    Picture(picture, 4, 3);
    // Room for the prologue, the fetch and about two more lines.
    shader.SetNativeLimit(30);
    // Each of the six steps reserves two instructions and adds 0.125 to red, and it counts the
    // reservations that changed the draw target.
    struct Counter : PipelineScope::ToolBase {
        int swaps = 0;
        Counter() : ToolBase('expo', 1, 0) {}
        ToolBase* Clone() const override { return nullptr; }
        void BuildGpuProgram(Pipeline& q) override {
            for (int i = 0; i < 6; ++i) {
                const int drawn = q.GraphicsContext()->DrawIndex();
                q.ReserveInstructions(2);
                swaps += q.GraphicsContext()->DrawIndex() != drawn;
                q.ProgramBuilder()->EmitAddVec(0, 0, 0.125, 0.0, 0.0, 0.0);
            }
        }
        void RenderCpu(Pipeline&, CpuContext&) override {}
    };
    // With singlePass the reservations may not split the pass, so no swap is seen; without it the
    // limit of 30 forces at least two.
    for (bool single : {false, true}) {
        Counter six;
        p.singlePass = single;
        ASSERT_TRUE(GpuHarness::RenderOnCard(p, {&six}, picture, out));
        if (single) EXPECT_EQ(six.swaps, 0);
        else EXPECT_GE(six.swaps, 2);
        // Red at (3, 2) is 0.1, and six adds of 0.125 make 0.85 either way.
        EXPECT_NEAR(out.Row(2)[3].r, picture.Row(2)[3].r + 0.75f, 1e-5f) << "split or not, every line counts once";
    }
    p.singlePass = false;
}

TEST(PipelineGpuPasses, ARefusedProgramFailsTheRenderWithTheDriversMessage) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    struct Broken : PipelineScope::ToolBase {
        Broken() : ToolBase('expo', 1, 0) {}
        ToolBase* Clone() const override { return nullptr; }
        // An instruction the driver does not know, so compiling the program fails.
        void BuildGpuProgram(Pipeline& q) override { q.ProgramBuilder()->Append("FROB t0, t0;\n", 2); }
        void RenderCpu(Pipeline&, CpuContext&) override {}
    } broken;
    FloatBufferRGBA picture, out;
    Picture(picture, 4, 4);
    // The result converts to false on failure and carries the driver's message.
    const auto result = GpuHarness::RenderOnCard(card.pipeline, {&broken}, picture, out);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("(fragment shader at "), std::string::npos) << result.message();
    // The failure flag stays set after the render; the next render below still succeeds.
    EXPECT_TRUE(card.pipeline.GpuPassFailed());

    GainTool gain(0.5, 0.5, 0.5);
    EXPECT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&gain}, picture, out)) << "the next render is sound again";
    EXPECT_NEAR(out.Row(1)[1].g, picture.Row(1)[1].g * 0.5f, 1e-6f);
}

TEST(PipelineGpuPasses, TheNoiseTextureIsTheMinimalStandardSequence) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    OGLContext& gl = card.Gl();
    constexpr int w = 13, h = 7;
    ASSERT_TRUE(gl.CreateRenderTargets(w, h, false));
    // One minstd_rand0 value per texel, split into four bytes from the lowest, for w * h RGBA8
    // texels.
    auto expected = [](int seed, int count) {
        std::minstd_rand0 generator(static_cast<uint32_t>(seed));
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i) {
            const uint32_t x = generator();
            for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(x >> (8 * k)));
        }
        return bytes;
    };
    auto read = [&](int slot) {
        // The bytes of the texture in the given slot, read back as w * h * 4 bytes.
        std::vector<uint8_t> bytes(static_cast<size_t>(w * h * 4));
        gl.ReadTexture(1, bytes.data(), w, slot, kRect);
        return bytes;
    };

    // The default seed is 42.
    EXPECT_EQ(p.noiseSeed, 42);
    p.BindNoiseTexture(1);
    EXPECT_EQ(read(Pipeline::kNoiseSlot), expected(42, w * h));
    p.noiseSeed = 7;
    p.BindNoiseTexture(1);
    // The static noise keeps the bytes of seed 42 after the seed changes, because it is not
    // rebuilt while the image size fits.
    EXPECT_EQ(read(Pipeline::kNoiseSlot), expected(42, w * h)) << "built once while the image fits";

    // Animated noise uses its own slot and follows the current seed, 7 and then 8.
    p.animatedNoise = true;
    p.BindNoiseTexture(2);
    EXPECT_EQ(read(Pipeline::kAnimatedNoiseSlot), expected(7, w * h));
    p.noiseSeed = 8;
    p.BindNoiseTexture(2);
    EXPECT_EQ(read(Pipeline::kAnimatedNoiseSlot), expected(8, w * h)) << "animated noise is built at every call";
    p.animatedNoise = false;
    // None of these binds queued a GL error message.
    EXPECT_EQ(gl.NextErrorMessage(), nullptr);

    // An image size from a host or a look that no texture can take is refused before the noise
    // image is allocated, and the render reports the failure.
    p.thumbnailPass = true;
    // Zero, a negative size, one past the largest rectangle texture and INT32_MAX each set the
    // failure flag and queue a message naming the size.
    for (int32_t size : {0, -4, gl.MaxRectangleSize() + 1, INT32_MAX}) {
        p.thumbnailWidth = size;
        p.thumbnailHeight = 16;
        // Cleared before each size so the check sees only this size's failure.
        p.ClearGpuPassFailure();
        p.BindNoiseTexture(1);
        EXPECT_TRUE(p.GpuPassFailed()) << size;
        const char* message = gl.NextErrorMessage();
        ASSERT_NE(message, nullptr) << size;
        EXPECT_EQ(std::string(message), "(Pipeline::BindNoiseTexture: bad size " + std::to_string(size) + " x 16)");
    }
    p.thumbnailPass = false;
    p.ClearGpuPassFailure();
    // Back to a thumbnail-free, seed-42 state; a bind now must not fail.
    p.noiseSeed = 42;
    p.BindNoiseTexture(1);
    EXPECT_FALSE(p.GpuPassFailed()) << "the next use is sound";
}

TEST(PipelineGpuPasses, SnapshotsHoldTheImageLastDrawn) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    struct Snapshot : PipelineScope::ToolBase {
        Snapshot() : ToolBase('expo', 1, 0) {}
        ToolBase* Clone() const override { return nullptr; }
        void BuildGpuProgram(Pipeline& q) override {
            // A gain of 3 is drawn, its result is copied to unit 1, and the flush makes the same
            // drawing the next input.
            q.AddGain(3.0);
            q.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
            q.SnapshotToTexture(1);
            q.FlushPass(true);
            // t0 = the image drawn before (via unit 0) minus its snapshot (unit 1): zero.
            q.ProgramBuilder()->EmitTex(1, 1, 0, nullptr);
            q.ProgramBuilder()->EmitSub(0, 0, 1, false);
        }
        void RenderCpu(Pipeline&, CpuContext&) override {}
    } snapshot;
    FloatBufferRGBA picture, out;
    Picture(picture, 6, 5);
    ASSERT_TRUE(GpuHarness::RenderOnCard(p, {&snapshot}, picture, out));
    // The result is compared with an empty buffer; the loop below also checks red texel by texel.
    EXPECT_EQ(GpuHarness::Difference(out, FloatBufferRGBA{}).Max(), 0.0f);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(out.Row(y)[x].r, 0.0f) << x << "," << y;
}

TEST(PipelineGpuPasses, ViewTransformsMoveThePassQuad) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    struct HalfWidth : PipelineScope::ToolBase {
        HalfWidth() : ToolBase('expo', 1, 0) {}
        ToolBase* Clone() const override { return nullptr; }
        void BuildGpuProgram(Pipeline& q) override {
            q.ProgramBuilder()->Clear();
            q.GraphicsContext()->Clear();
            // The quad squeezed to the left half, then moved right by a quarter of the width.
            q.ResetView();
            // On the 8-wide image the scale halves the quad to 4 texels and the shift leaves it
            // over columns 2 to 5, the columns the test expects covered.
            q.TranslateView(-2.0, 0.0);
            q.ScaleView(0.5, 1.0);
            q.BeginProgram(true);
            q.ProgramBuilder()->EmitAddVec(0, 0, 1.0, 1.0, 1.0, 1.0);
            q.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
            // The view is reset so later passes draw the full quad again.
            q.ResetView();
        }
        void RenderCpu(Pipeline&, CpuContext&) override {}
    } half;
    FloatBufferRGBA picture, out;
    Picture(picture, 8, 2);
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&half}, picture, out));
    for (int x = 0; x < 8; ++x) {
        const bool covered = x >= 2 && x < 6;
        // Covered texels read the source stretched over the quad: alpha above 1; the rest stay cleared.
        if (covered) EXPECT_GT(out.Row(1)[x].a, 1.0f) << x;
        else EXPECT_EQ(out.Row(1)[x].a, 0.0f) << x;
    }
}

TEST(PipelineGpuPasses, RenderSizeFollowsTheScale) {
    Pipeline p;
    // With a thumbnail pass the size comes from the thumbnail fields, so the pipeline needs no
    // card.
    p.thumbnailPass = true;  // the image size is the thumbnail size: no device needed
    p.thumbnailWidth = p.thumbnailHeight = 1001;
    p.renderWidth = 40;
    p.renderHeight = 30;
    struct Case {
        double scale;
        int w;
    };
    // The size is the image size divided by the scale: 1001 / 4 = 250.25 comes out as 251, and
    // 1001 / 0.5 = 2002. Zero and NaN fall back to the unscaled 1001.
    for (const Case c : {Case{4.0, 251}, Case{1.0, 1001}, Case{0.5, 2002}, Case{0.0, 1001},
                         Case{std::numeric_limits<double>::quiet_NaN(), 1001}}) {
        p.renderScale = c.scale;
        int32_t w = 0, h = 0;
        p.GetRenderSize(&w, &h, false);
        EXPECT_EQ(w, c.w) << c.scale;
        EXPECT_EQ(h, c.w) << c.scale;
        // With the flag set, the size is renderWidth by renderHeight at every scale.
        p.GetRenderSize(&w, &h, true);
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 30);
    }
}
