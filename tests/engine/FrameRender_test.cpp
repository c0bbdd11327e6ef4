// One host frame through the engine on the processor: the look bytes, the caller's descriptors and
// the post-steps the engine owns.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "engine/TiledRenderContext.h"
#include "platform/sync/Event.h"
#include "tests/engine/EngineTestLook.h"

using namespace EngineTest;

namespace {

// The fixture has no setup, so the engine is never initialised with a card and renders take the
// processor road. The pipeline instance carries its chain between tests, so each test builds its
// own look first.
class FrameRender : public ::testing::Test {
protected:
    RenderEngine engine;
    Pipeline& pipeline = Pipeline::Instance();
};

}  // namespace

TEST_F(FrameRender, ShortLookBytesRenderTheLookAlreadyThereAndTheCallersDescriptorsStay) {
    // The saved look comes from one set of values. The live chain is then rebuilt with different
    // ones, so output from the live chain would not match output from the look.
    BuildLook(pipeline, 0.2, 0.5, 0.8);
    const std::vector<uint8_t> look = SaveLook();
    BuildLook(pipeline, 0.0, 0.0, 1.0);
    Frame src(kFormatRGBA8), first(kFormatRGBA8, 0), second(kFormatRGBA8, 0), plain(kFormatRGBA8, 0);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    BufferDesc d = first.Desc();
    d.gain = 0.999f;  // the engine works on copies: its own gain reset must not reach the caller
    const BufferDesc sBefore = s, dBefore = d;

    // Full look bytes with 0x531 load the saved look, and bit 10 (0x400) applies its strength of
    // 0.8.
    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x531, 1), 0);
    EXPECT_EQ(std::memcmp(&s, &sBefore, sizeof s), 0);
    EXPECT_EQ(std::memcmp(&d, &dBefore, sizeof d), 0);
    EXPECT_EQ(pipeline.RenderMethod(), 1) << "no usable card: the processor renders";

    // 1 to 4 bytes are no look: the chain stays, and every frame starts at full strength.
    const BufferDesc d2 = second.Desc();
    const uint8_t junk[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Three 0xFF bytes with flags 0x001 keep the chain that the previous call loaded from the
    // look.
    ASSERT_EQ(engine.RenderFrame(&s, &d2, junk, 3, 0x001, 1), 0);
    const BufferDesc d4 = plain.Desc();
    // The saved look with 0x031, which lacks bit 10, renders at full strength. Its equality with
    // second shows that the short bytes kept the loaded chain and rendered it at full strength.
    ASSERT_EQ(engine.RenderFrame(&s, &d4, look.data(), static_cast<int>(look.size()), 0x031, 1), 0);
    EXPECT_EQ(second.bytes, plain.bytes);
    EXPECT_NE(first.bytes, plain.bytes) << "bit 10 applies the look's own strength";

    Frame before(kFormatRGBA8, 0), again(kFormatRGBA8, 0);
    const BufferDesc d3 = before.Desc(), d5 = again.Desc();
    // Flag 0x40 releases the renderer after the frame. The next render must build it anew and
    // still give identical bytes.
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
    // A gain of 0.5 on the destination halves the colour range, as the cap below shows.
    d.gain = 0.5f;
    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x531, 1), 0);
    for (int y = 0; y < Frame::kHeight; ++y)
        for (int x = 0; x < Frame::kWidth; ++x) {
            const auto* in = reinterpret_cast<const uint16_t*>(s.Row(y)) + 4 * x;
            const auto* out = reinterpret_cast<const uint16_t*>(d.Row(y)) + 4 * x;
            // The first 16-bit sample of each destination pixel must equal the first sample of the
            // source pixel.
            ASSERT_EQ(out[0], in[0]);
            // Every colour sample must stay at or below 32768, half of the 16-bit range at gain
            // 0.5.
            for (int c = 1; c < 4; ++c) ASSERT_LE(out[c], 32768);
        }
}

TEST_F(FrameRender, SourcesTheProcessorCannotLoadFailAndLeaveTheDestinationAlone) {
    BuildLook(pipeline, 0.2, 0.5, 1.0);
    const std::vector<uint8_t> look = SaveLook();
    Frame src(kFormatRGBA8), out(kFormatRGBA8, 0x5A);
    src.FillRamp();
    const BufferDesc good = src.Desc();
    // A graded picture stays in the renderer: a refused frame must not hand it out again.
    Frame first(kFormatRGBA8, 0);
    const BufferDesc firstDesc = first.Desc();
    // A good render first leaves a graded picture in the renderer, which the refused frames below
    // must not write out.
    ASSERT_EQ(engine.RenderFrame(&good, &firstDesc, look.data(), static_cast<int>(look.size()), 0x31, 1), 0);

    // Each case spoils one field of a good source descriptor.
    struct Case {
        const char* what;
        void (*spoil)(BufferDesc&);
    } cases[] = {
        {"format code 18", [](BufferDesc& d) { d.format = 18; }},
        {"format code -1", [](BufferDesc& d) { d.format = -1; }},
        {"no pixels", [](BufferDesc& d) { d.pixels = nullptr; }},
        {"width 0", [](BufferDesc& d) { d.width = 0; }},
        {"negative height", [](BufferDesc& d) { d.height = -3; }},
        {"stride shorter than a row", [](BufferDesc& d) { d.stride = d.width - 1; }},
        {"half float", [](BufferDesc& d) { d.format = kFormatRGBAHalf; }},
        {"gain NaN", [](BufferDesc& d) { d.gain = std::nanf(""); }},
        {"gain infinite", [](BufferDesc& d) { d.gain = -HUGE_VALF; }},
        {"gain 1e38", [](BufferDesc& d) { d.gain = 1e38f; }},
    };
    for (const Case& c : cases) {
        BufferDesc s = good;
        c.spoil(s);
        const BufferDesc d = out.Desc();
        // Each spoiled source must return -1, and the destination keeps its 0x5A fill.
        EXPECT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x31, 2), -1) << c.what;
        EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), 0x5A)) << c.what;
    }
}

TEST_F(FrameRender, DestinationRowsShorterThanTheFrameAreRefusedAndLeftAlone) {
    BuildLook(pipeline, 0.2, 0.5, 1.0);
    const std::vector<uint8_t> look = SaveLook();
    Frame src(kFormatRGBA8);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    for (int32_t format : {kFormatRGBA8, kFormatRGBA16, kFormatRGBAFloat}) {
        // The strides run from one short of the width down to a negative value, and each is less
        // than a row's width.
        for (int stride : {Frame::kWidth - 1, 1, 0, -Frame::kWidth}) {
            Frame out(format, 0x5A);
            BufferDesc d = out.Desc();
            d.stride = stride;
            EXPECT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x31, 2), -1)
                << "format " << format << ", stride " << stride;
            EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), 0x5A)) << "format " << format << ", stride " << stride;
        }
    }
}

// A gain no colour survives is as impossible on the destination as on the source; a large one that
// keeps colours finite still renders.
TEST_F(FrameRender, DestinationGainsNoColourSurvivesAreRefusedAndTheFrameLeftAlone) {
    BuildLook(pipeline, 0.2, 0.5, 1.0);
    const std::vector<uint8_t> look = SaveLook();
    Frame src(kFormatRGBAFloat);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    // NaN, both infinities and ±1e38 must all be refused.
    for (float gain : {std::nanf(""), HUGE_VALF, -HUGE_VALF, 1e38f, -1e38f}) {
        Frame out(kFormatRGBAFloat, 0x5A);
        BufferDesc d = out.Desc();
        d.gain = gain;
        EXPECT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x31, 2), -1) << gain;
        EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), 0x5A)) << gain;
    }
    Frame out(kFormatRGBAFloat, 0x5A);
    BufferDesc d = out.Desc();
    // A gain of 65536 keeps float colours finite, so this frame renders and every float must be
    // finite.
    d.gain = 65536.0f;
    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x31, 2), 0);
    for (int y = 0; y < Frame::kHeight; ++y)
        for (int x = 0; x < Frame::kWidth * 4; ++x) ASSERT_TRUE(std::isfinite(reinterpret_cast<const float*>(d.Row(y))[x]));
}

TEST_F(FrameRender, FramesTooLargeForTheProcessorAreRefusedBeforeAnyAllocation) {
    BuildLook(pipeline, 0.2, 0.5, 1.0);
    const std::vector<uint8_t> look = SaveLook();
    // Valid 8-bit grey rows whose float rows need 4 GB and 2 GB: the memory is reserved, never touched.
    constexpr int kWide = 268435456, kHalfWide = 134217728;
    // The 256 MiB source row is mapped read-only without reserving swap, so the address range
    // exists even though its pages are never written.
    void* row = mmap(nullptr, kWide, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(row, MAP_FAILED);
    Frame out(kFormatRGBA8, 0x5A);
    for (int width : {kWide, kHalfWide}) {
        BufferDesc s;
        s.format = kFormatGray8;
        s.pixels = row;
        s.width = s.stride = width;
        s.height = 1;
        const BufferDesc d = out.Desc();
        // Both widths must return 10, the same code the card road gives for an oversize frame, and
        // the destination must keep its 0x5A fill.
        EXPECT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x31, 1), 10) << width;
        EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), 0x5A)) << width;
    }
    munmap(row, kWide);
}

TEST_F(FrameRender, TheLastFrameNumberRenders) {
    BuildLook(pipeline);
    const std::vector<uint8_t> look = SaveLook();
    Frame src(kFormatRGBA8), out(kFormatRGBA8, 0x5A);
    src.FillRamp();
    const BufferDesc s = src.Desc(), d = out.Desc();
    // The largest int frame number must still render and write the destination.
    EXPECT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x31, INT32_MAX), 0);
    EXPECT_NE(out.bytes, std::vector<uint8_t>(out.bytes.size(), 0x5A));
}

// Linear frames are linear in colour: alpha leaves the engine as it came in.
TEST_F(FrameRender, LinearFramesKeepTheirAlpha) {
    BuildLook(pipeline, 0.2, 0.5, 1.0);
    const std::vector<uint8_t> look = SaveLook();
    constexpr int kLinear = 0x200;
    Frame floats(kFormatRGBAFloat), floatOut(kFormatRGBAFloat, 0);
    floats.FillRamp();
    Frame bytes(kFormatRGBA8), byteOut(kFormatRGBA8, 0);
    bytes.FillRamp();
    for (int y = 0; y < Frame::kHeight; ++y)
        for (int x = 0; x < Frame::kWidth; ++x) {
            const float half = 0.5f;
            // Float alpha is the fourth float of each 16-byte pixel, bytes 12 to 15. It is set to
            // 0.5 so it can be checked exactly on the way out.
            std::memcpy(floats.Desc().Row(y) + 16 * x + 12, &half, 4);
            // Each byte pixel's alpha is set to 255.
            bytes.Desc().Row(y)[4 * x + 3] = 255;
        }
    const BufferDesc fs = floats.Desc(), fd = floatOut.Desc(), bs = bytes.Desc(), bd = byteOut.Desc();
    // Flag 0x200 marks both frames as linear; the same look runs on a float frame and on a byte
    // frame.
    ASSERT_EQ(engine.RenderFrame(&fs, &fd, look.data(), static_cast<int>(look.size()), 0x31 | kLinear, 1), 0);
    ASSERT_EQ(engine.RenderFrame(&bs, &bd, look.data(), static_cast<int>(look.size()), 0x31 | kLinear, 1), 0);
    for (int y = 0; y < Frame::kHeight; ++y)
        for (int x = 0; x < Frame::kWidth; ++x) {
            float alpha = 0.0f;
            std::memcpy(&alpha, fd.Row(y) + 16 * x + 12, 4);
            // The comparison is exact: alpha must not change by even one float step.
            ASSERT_EQ(alpha, 0.5f) << x << "," << y;
            ASSERT_EQ(bd.Row(y)[4 * x + 3], 255) << x << "," << y;
        }
}

// Frames one after another on one renderer, as a host sends them: the size, the format and the look
// (point tools alone, or with a whole-image tool) change and come back; each frame gives the bytes
// of a renderer made for it alone (released after every frame).
TEST_F(FrameRender, FramesOfChangingSizeAndLookGiveTheBytesOfAFreshRenderer) {
    BuildLook(pipeline);
    const std::vector<uint8_t> point = SaveLook();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('diff'));
    }
    // The second look is the first one plus the 'diff' tool.
    const std::vector<uint8_t> whole = SaveLook();
    struct Case {
        const std::vector<uint8_t>* look;
        int width, height;
        int32_t format;
    };
    // The size, format and look change and then come back, and the last frame repeats the first
    // after a smaller one.
    const Case kFrames[] = {{&point, 37, 23, kFormatRGBAFloat}, {&whole, 37, 23, kFormatRGBAFloat},
                            {&point, 37, 23, kFormatRGBA8},     {&point, 30, 17, kFormatRGBA8},
                            {&whole, 30, 17, kFormatRGBAFloat}, {&point, 37, 23, kFormatRGBAFloat}};
    // Pass 0 keeps the renderer between frames. Pass 1 releases it after each frame, so every
    // frame there gets a renderer made for it alone.
    constexpr int kReleaseAfter = 0x40;
    std::vector<Frame> kept, fresh;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < std::size(kFrames); ++i) {
            const Case& c = kFrames[i];
            Frame src(c.format);
            src.FillRamp();
            std::vector<Frame>& outs = pass == 0 ? kept : fresh;
            outs.emplace_back(c.format, 0);
            BufferDesc s = src.Desc(), d = outs.back().Desc();
            // Width and height shrink within the Frame's buffer while the stride stays as Desc
            // gave it, so a smaller frame uses the top-left part.
            s.width = d.width = c.width;
            s.height = d.height = c.height;
            // The frame number is the index i, so both passes give each frame the same number.
            ASSERT_EQ(engine.RenderFrame(&s, &d, c.look->data(), static_cast<int>(c.look->size()),
                                         0x531 | (pass == 1 ? kReleaseAfter : 0), static_cast<int>(i)),
                      0);
        }
    }
    // Each frame from the kept renderer must match its fresh counterpart byte for byte.
    for (size_t i = 0; i < std::size(kFrames); ++i) EXPECT_EQ(kept[i].bytes, fresh[i].bytes) << "frame " << i;
}

// A frame the render thread still worked on when its host stopped waiting has finished meanwhile: the
// next whole frame and the next tiled phase wait for it, let renders write host frames again and render.
TEST_F(FrameRender, TheNextFrameOrTiledPhaseSettlesARenderAbandonedByATimeOut) {
    BuildLook(pipeline, 0.2, 0.5, 0.8);
    const std::vector<uint8_t> look = SaveLook();
    Frame src(kFormatRGBA8);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    const Frame untouched(kFormatRGBA8, 0);
    EngineState& state = Engine();
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "tiled phase" : "whole frame");
        // The engine may already hold a finish event. One is made only when it is missing, and
        // that one is removed after the iteration.
        const bool ownEvent = !state.finishEvent;
        if (ownEvent) state.finishEvent = std::make_unique<Platform::Event>();
        // Simulates a render abandoned by a time-out: the finish event is set, a render is marked
        // outstanding and host writes are blocked.
        state.finishEvent->Set();
        state.renderOutstanding = true;
        pipeline.BlockHostWrites(true);

        Frame out(kFormatRGBA8, 0);
        const BufferDesc d = out.Desc();
        int result;
        if (tiled) {
            // A single tile that covers the whole frame, with the look and both descriptors taken
            // from the whole-frame path.
            TiledRenderContext r{};
            r.fullWidth = Frame::kWidth;
            r.fullHeight = Frame::kHeight;
            r.tileWidth = Frame::kWidth;
            r.tileHeight = Frame::kHeight;
            r.look = look.data();
            r.lookBytes = static_cast<uint32_t>(look.size());
            r.renderFlags = 1;
            r.source = s;
            r.destination = d;
            result = engine.TiledRenderProcess(&r, 2);
        } else {
            result = engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x531, 1);
        }
        EXPECT_EQ(result, 0);
        // The call must have waited for the event, cleared the outstanding flag and allowed host
        // writes again before rendering.
        EXPECT_FALSE(state.renderOutstanding);
        EXPECT_NE(out.bytes, untouched.bytes) << "the frame is rendered into the host's destination";
        if (ownEvent) state.finishEvent.reset();
    }
}
