// One host frame through the engine on the processor: the look bytes, the caller's descriptors and
// the post-steps the engine owns.
#include <gtest/gtest.h>

#include "engine/RenderEngine.h"
#include "tests/engine/EngineTestLook.h"

using namespace EngineTest;

namespace {

class FrameRender : public ::testing::Test {
protected:
    RenderEngine engine;
    Pipeline& pipeline = Pipeline::Instance();
};

}  // namespace

TEST_F(FrameRender, ShortLookBytesRenderTheLookAlreadyThereAndTheCallersDescriptorsStay) {
    BuildLook(pipeline, 0.2, 0.5, 0.8);
    const std::vector<uint8_t> look = SaveLook();
    BuildLook(pipeline, 0.0, 0.0, 1.0);
    Frame src(kFormatRGBA8), first(kFormatRGBA8, 0), second(kFormatRGBA8, 0), plain(kFormatRGBA8, 0);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    BufferDesc d = first.Desc();
    d.gain = 0.999f;  // the engine works on copies: its own gain reset must not reach the caller
    const BufferDesc sBefore = s, dBefore = d;

    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x531, 1), 0);
    EXPECT_EQ(std::memcmp(&s, &sBefore, sizeof s), 0);
    EXPECT_EQ(std::memcmp(&d, &dBefore, sizeof d), 0);
    EXPECT_EQ(pipeline.RenderMethod(), 1) << "no usable card: the processor renders";

    // 1 to 4 bytes are no look: the chain stays, and every frame starts at full strength.
    const BufferDesc d2 = second.Desc();
    const uint8_t junk[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(engine.RenderFrame(&s, &d2, junk, 3, 0x001, 1), 0);
    const BufferDesc d4 = plain.Desc();
    ASSERT_EQ(engine.RenderFrame(&s, &d4, look.data(), static_cast<int>(look.size()), 0x031, 1), 0);
    EXPECT_EQ(second.bytes, plain.bytes);
    EXPECT_NE(first.bytes, plain.bytes) << "bit 10 applies the look's own strength";

    Frame before(kFormatRGBA8, 0), again(kFormatRGBA8, 0);
    const BufferDesc d3 = before.Desc(), d5 = again.Desc();
    ASSERT_EQ(engine.RenderFrame(&s, &d3, look.data(), static_cast<int>(look.size()), 0x531 | 0x40, 1), 0);
    ASSERT_EQ(engine.RenderFrame(&s, &d5, look.data(), static_cast<int>(look.size()), 0x531, 1), 0);
    EXPECT_EQ(again.bytes, before.bytes) << "a released processor renderer is made again";
}

TEST_F(FrameRender, HalfGainAlphaFirst16BitFramesGetTheSourcesFirstSampleAndCappedColour) {
    BuildLook(pipeline, 0.4, 1.5, 1.0);
    const std::vector<uint8_t> look = SaveLook();
    Frame src(kFormatRGBA16), dst(kFormatARGB16, 0);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    BufferDesc d = dst.Desc();
    d.gain = 0.5f;
    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x531, 1), 0);
    for (int y = 0; y < Frame::kHeight; ++y)
        for (int x = 0; x < Frame::kWidth; ++x) {
            const auto* in = reinterpret_cast<const uint16_t*>(s.Row(y)) + 4 * x;
            const auto* out = reinterpret_cast<const uint16_t*>(d.Row(y)) + 4 * x;
            ASSERT_EQ(out[0], in[0]);
            for (int c = 1; c < 4; ++c) ASSERT_LE(out[c], 32768);
        }
}
