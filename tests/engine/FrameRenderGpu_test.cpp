// One host frame through the engine on the graphics card (Mesa, probed as an ATI card): the choice
// between processor and card, every destination format against the processor road, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "render/cpu/CpuContext.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"
#include "support/GpuHarness.h"
#include "support/GpuTestTools.h"
#include "support/Photographs.h"
#include "support/TempHome.h"
#include "tests/engine/EngineTestLook.h"

using namespace EngineTest;
using GpuTestTools::BrokenTool;

namespace {

constexpr int kPluginFlags = 0x531;     // what the plug-in passes: fixed conversion among them
constexpr int kProcessorOnATI = 0x1000;  // the processor road on the same engine, as the reference

// Host-side frame that owns its pixel bytes. The stride is counted in pixels and is three pixels
// wider than the picture, so every row ends in padding that the engine must not write. Example:
// width 300 in a 16-byte format gives 303 × 16 = 4848 bytes per row, of which the last 48 are
// padding filled with the fill byte.
struct HostFrame {
    int32_t format, width, height, stride;
    std::vector<uint8_t> bytes;
    HostFrame(int32_t f, int w, int h, uint8_t fill = 0x5A)
        : format(f), width(w), height(h), stride(w + 3),
          bytes(static_cast<size_t>(w + 3) * static_cast<size_t>(h) * static_cast<size_t>(BytesPerPixel(f)), fill) {}
    // Builds a descriptor that points into bytes. It stays valid only while this HostFrame lives
    // and its vector is not resized, so each test keeps the frame alive across the render that
    // uses the descriptor.
    BufferDesc Desc() {
        BufferDesc d;
        d.format = format;
        d.pixels = bytes.data();
        d.width = width;
        d.height = height;
        d.stride = stride;
        return d;
    }
    // Returns the first of the four floats of pixel (x, y). Stepping four floats per pixel and
    // stride pixels per row is correct only for four-float formats.
    float* FloatAt(int x, int y) { return reinterpret_cast<float*>(bytes.data()) + (static_cast<size_t>(y) * stride + x) * 4; }
};

// A float RGBA picture in 0..1 with alpha varying.
HostFrame Source(int w, int h) {
    // A fill of 0 makes the padding read as zero. Width and height must both exceed 1, because the
    // ramps divide by w − 1 and h − 1.
    HostFrame f(kFormatRGBAFloat, w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = f.FloatAt(x, y);
            // Red runs from 0 at the left column to 1 at the right, and green does the same from
            // top to bottom.
            p[0] = static_cast<float>(x) / static_cast<float>(w - 1);
            p[1] = static_cast<float>(y) / static_cast<float>(h - 1);
            // Blue cycles with period 97 along x + 2y. Alpha takes the eleven steps 0, 0.1, …, 1
            // of (3x + y) mod 11; for example, pixel (3, 1) gives 10 / 10 = 1.
            p[2] = static_cast<float>((x + 2 * y) % 97) / 96.0f;
            p[3] = static_cast<float>((3 * x + y) % 11) / 10.0f;
        }
    return f;
}

// Decodes half-float bits made of a sign bit, a 5-bit exponent and a 10-bit mantissa. Example:
// 0x3C00 has exponent 15 and mantissa 0, giving 1024 × 2^(15−25) = 1.0. Exponent 0 gives the
// subnormal value mantissa × 2^−24, and exponent 31 gives infinity with the sign.
float HalfToFloat(uint16_t h) {
    const int exponent = (h >> 10) & 31, mantissa = h & 1023;
    const float sign = (h & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
    if (exponent == 31) return sign * INFINITY;
    return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

// Sample i of pixel (x, y) as a value in 0..1 (integers) or as the float it holds.
double SampleOf(const HostFrame& f, int x, int y, int i, bool half) {
    // The sample width in bytes picks the decoding: 1 byte is an 8-bit code scaled to 0..1, 2
    // bytes is a 16-bit code or a half, and any other width is read as a float.
    const int size = SampleBytes(f.format);
    // Finds the byte offset of the pixel: y rows of stride pixels, plus x pixels, plus i samples
    // into the pixel.
    const uint8_t* p = f.bytes.data() + (static_cast<size_t>(y) * f.stride + x) * BytesPerPixel(f.format) + i * size;
    if (size == 1) return *p / 255.0;
    uint16_t v16;
    if (size == 2) {
        // memcpy reads the sample without relying on the alignment of its address.
        std::memcpy(&v16, p, 2);
        return half ? HalfToFloat(v16) : v16 / 65535.0;
    }
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// Format codes 7, 8, 9 and 15 are the half-float ones. FloatTwin maps them to 10, 11, 12 and 16
// and returns every other code unchanged.
bool IsHalf(int32_t f) { return f == 7 || f == 8 || f == 9 || f == 15; }
// The float format a half-float one stands for on the processor.
int32_t FloatTwin(int32_t f) { return f == 7 ? 10 : f == 8 ? 11 : f == 9 ? 12 : f == 15 ? 16 : f; }

// Every test needs a GL session on a display. SetUp initialises the engine, then requires the card
// to have passed the engine's check and the render thread to be running before a test body runs.
class FrameRenderGpu : public ::testing::Test {
protected:
    void SetUp() override {
        GPU_REQUIRE_DISPLAY(session);
        ASSERT_EQ(engine.Init(1), 0);
        ASSERT_EQ(Engine().gpuStatus, EngineState::kGpuUsable) << "the card failed the engine's check";
        ASSERT_TRUE(Engine().renderThread) << "the render thread did not start";
    }
    void TearDown() override {
        // The engine is shut down only when the session is ready, so a test stopped by the display
        // check leaves Exit uncalled.
        if (session.Ready()) engine.Exit(true);
    }
    // Members are built in declaration order, so the temporary home exists before the session and
    // engine and is destroyed after them.
    TempHome home;
    GpuHarness::GlSession session;
    RenderEngine engine;
    // The pipeline is a process-wide instance, so the tools and strength set by one test remain
    // for the next. Tests that depend on the chain clear it under renderLock first.
    Pipeline& pipeline = Pipeline::Instance();
};

}  // namespace

TEST_F(FrameRenderGpu, EveryDestinationFormatMatchesTheProcessorRoad) {
    {
        // The lock keeps the render thread off the chain while it is rebuilt. The block ends
        // before SaveLook and the renders take over.
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        pipeline.lookStrength = 0.6;
    }
    // The look bytes capture an empty chain at strength 0.6. Every render below passes them, so
    // the card and the processor start from the same look.
    const std::vector<uint8_t> look = SaveLook();
    HostFrame src = Source(300, 257);
    const BufferDesc s = src.Desc();
    // Runs every format code from 0 to kBufferFormatCount − 1. The processor reference is written
    // in FloatTwin's float format, so half-float outputs are compared with float values.
    for (int32_t format = 0; format < kBufferFormatCount; ++format) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        // Both destinations keep the default fill of 0x5A, and the padding check at the end of the
        // loop relies on it.
        HostFrame card(format, 300, 257), reference(FloatTwin(format), 300, 257);
        const BufferDesc d = card.Desc(), r = reference.Desc();
        // These copies are taken for the memcmp checks: RenderFrame must leave the caller's
        // descriptors byte for byte as they were.
        const BufferDesc sBefore = s, dBefore = d;
        ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), kPluginFlags, 5), 0);
        EXPECT_EQ(pipeline.RenderMethod(), 0) << "a 300 x 257 frame renders on the card";
        EXPECT_EQ(std::memcmp(&s, &sBefore, sizeof s), 0);
        EXPECT_EQ(std::memcmp(&d, &dBefore, sizeof d), 0);
        // The source, look and frame number match the card render. Only bit 12 differs, so
        // RenderMethod reports 1 for the processor.
        ASSERT_EQ(engine.RenderFrame(&s, &r, look.data(), static_cast<int>(look.size()), kPluginFlags | kProcessorOnATI, 5), 0);
        EXPECT_EQ(pipeline.RenderMethod(), 1);

        // Samples per pixel, such as 4 for a 16-byte float RGBA pixel.
        const int samples = BytesPerPixel(format) / SampleBytes(format);
        // The tolerance is one 8-bit code step plus a hair (1.01 / 255 ≈ 0.00396) for byte
        // formats, 2e-3 for half floats and 1e-3 for everything else.
        const double tolerance = SampleBytes(format) == 1 ? 1.01 / 255 : IsHalf(format) ? 2e-3 : 1e-3;
        double worst = 0.0;
        for (int y = 0; y < 257; ++y)
            for (int x = 0; x < 300; ++x)
                for (int i = 0; i < samples; ++i)
                    worst = std::max(worst, std::abs(SampleOf(card, x, y, i, IsHalf(format)) - SampleOf(reference, x, y, i, false)));
        EXPECT_LE(worst, tolerance);
        // Byte 300 × BytesPerPixel is the first byte after the last pixel of row 0, which lies
        // inside the three-pixel padding. It must still hold the 0x5A fill.
        EXPECT_EQ(card.bytes[static_cast<size_t>(300 * BytesPerPixel(format))], 0x5A) << "row padding is the host's";
    }
}

TEST_F(FrameRenderGpu, ChoiceBetweenProcessorAndCard) {
    // Whether the processor counts as advanced changes the expected road. Without an advanced
    // processor, every size below goes to the card.
    const bool advanced = pipeline.GetCpuContext()->HasAdvancedCpu();
    struct Case {
        int w, h;
        bool processor;  // with an advanced processor
    };
    // The sizes sit on both sides of widths 256 and 2048. With an advanced processor, widths 255
    // and 2049 go to the processor while 256 and 2048 go to the card.
    for (const Case& c : {Case{255, 300, true}, Case{256, 256, false}, Case{2048, 260, false}, Case{2049, 260, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        HostFrame src(kFormatRGBA8, c.w, c.h, 0x40), dst(kFormatRGBA8, c.w, c.h, 0);
        const BufferDesc s = src.Desc(), d = dst.Desc();
        // Passing no look bytes (null and 0) makes the render use the live chain as it stands.
        ASSERT_EQ(engine.RenderFrame(&s, &d, nullptr, 0, kPluginFlags, 1), 0);
        EXPECT_EQ(pipeline.RenderMethod(), advanced && c.processor ? 1 : 0);
        // Byte 40 is the first sample of pixel 10 in row 0. The check shows a frame was written:
        // it must come out within one code of the source's 0x40.
        EXPECT_NEAR(dst.bytes[4 * 10], 0x40, 1) << "the frame was rendered";
    }
    // The processor kind decides only with an advanced processor; ATI asks for the processor by bit 12.
    HostFrame src(kFormatRGBA8, 400, 300, 0x40), dst(kFormatRGBA8, 400, 300, 0);
    const BufferDesc s = src.Desc(), d = dst.Desc();
    // A 400 x 300 frame with bit 12 goes to the processor, whatever kind of processor it is.
    ASSERT_EQ(engine.RenderFrame(&s, &d, nullptr, 0, kPluginFlags | kProcessorOnATI, 1), 0);
    EXPECT_EQ(pipeline.RenderMethod(), 1);

    // Above the card's texture limit the card cannot take the frame.
    const int32_t limit = Engine().maxTextureSize;
    // Lowering the engine's limit to 399 makes the 400-wide frame too large for the card, and
    // RenderFrame returns 10. The limit is put back afterwards, so later tests see the card's own
    // value.
    Engine().maxTextureSize = 399;
    HostFrame untouched(kFormatRGBA8, 400, 300, 0);
    EXPECT_EQ(engine.RenderFrame(&s, &d, nullptr, 0, kPluginFlags, 1), 10);
    Engine().maxTextureSize = limit;
}

TEST_F(FrameRenderGpu, AFailurePartWayIsReportedAndTheDestinationStays) {
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        // The chain holds only the broken tool, so the card render fails inside it.
        pipeline.AppendTool(new BrokenTool);
    }
    // Drains queued error messages, so the message read after the failing render comes from that
    // render.
    while (pipeline.GraphicsContext()->NextErrorMessage()) {
    }
    // The destination is filled with 0x77, so any write by the failed render would show up in the
    // byte comparison.
    HostFrame src = Source(300, 260), dst(kFormatRGBAFloat, 300, 260, 0x77);
    const std::vector<uint8_t> before = dst.bytes;
    const BufferDesc s = src.Desc(), d = dst.Desc();
    // Without bit 4 the chain stays as built.
    EXPECT_EQ(engine.RenderFrame(&s, &d, nullptr, 0, kPluginFlags & ~0x10, 1), -1);
    // A -1 result must leave every destination byte as it was, padding included.
    EXPECT_EQ(dst.bytes, before);
    const char* message = pipeline.GraphicsContext()->NextErrorMessage();
    ASSERT_NE(message, nullptr);
    // The message is streamed with the failure, so a mismatch shows what the graphics context
    // reported.
    EXPECT_NE(std::string(message).find("fragment shader at"), std::string::npos) << message;
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
    }
    // With the broken tool gone, the same call succeeds and writes the destination, which ties the
    // earlier failure to that tool.
    EXPECT_EQ(engine.RenderFrame(&s, &d, nullptr, 0, kPluginFlags & ~0x10, 1), 0);
    EXPECT_NE(dst.bytes, before);
}

TEST_F(FrameRenderGpu, ALookOfToneAndColourToolsMatchesTheProcessorRoad) {
    FloatBufferRGBA photo;
    ASSERT_TRUE(Photographs::Load("rocket_crop.ppm", photo));
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        // Helper that creates a tool, sets the listed value slots by index and appends it to the
        // chain. Slots not listed keep the values CreateTool gave them.
        const auto add = [&](ToolId id, std::initializer_list<std::pair<int, double>> values) {
            Pipeline::ToolBase* tool = CreateTool(id);
            for (const auto& [index, value] : values) tool->values[static_cast<size_t>(index)] = value;
            pipeline.AppendTool(tool);
        };
        // The hue first: the card's HSL saturates lightness and saturation, so it agrees on colours in 0..1.
        add('huer', {{0, 20.0}});
        add('expo', {{0, 0.4}});
        add('cont', {{0, 0.3}, {1, 0.25}});
        add('lggn', {{0, 2.2}, {1, 80.0}, {3, 1.05}, {7, 0.9}, {9, 1.1}});
        add('satu', {{0, 130.0}});
        add('wmcl', {{0, 0.2}, {1, -0.1}});
        add('3wcc', {{3, 70.0}, {4, 1.1}, {8, 0.95}, {12, 1.1}});
        add('pola', {{0, 40.0}, {1, 30.0}});
        add('dsat', {{0, 60.0}, {2, 80.0}});
        add('3stp', {{0, 2.0}});
        add('shol', {{0, 0.7}, {1, 1.2}, {2, 80.0}});
        add('lift', {{0, 2.0}, {2, 1.03}});
        // The strength 0.8 is saved in the look. kPluginFlags includes 0x400, the bit that applies
        // the look's own strength.
        pipeline.lookStrength = 0.8;
    }
    const std::vector<uint8_t> look = SaveLook();
    // The photograph stretched over a frame the card takes (nearest pixel).
    HostFrame src(kFormatRGBAFloat, 300, 257, 0);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 300; ++x) {
            // Maps the photograph by integer division to the nearest pixel. For a photograph 600
            // pixels wide, x = 299 reads column 299 × 600 / 300 = 598.
            const FloatPixelRGBA& p = photo.Row(y * photo.height / 257)[x * photo.width / 300];
            float* q = src.FloatAt(x, y);
            // Alpha is fixed at 1, and only channels 0 to 2 are compared below.
            q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = 1.0f;
        }
    HostFrame card(kFormatRGBAFloat, 300, 257), reference(kFormatRGBAFloat, 300, 257);
    const BufferDesc s = src.Desc(), d = card.Desc(), r = reference.Desc();
    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), kPluginFlags, 5), 0);
    EXPECT_EQ(pipeline.RenderMethod(), 0);
    ASSERT_EQ(engine.RenderFrame(&s, &r, look.data(), static_cast<int>(look.size()), kPluginFlags | kProcessorOnATI, 5), 0);
    EXPECT_EQ(pipeline.RenderMethod(), 1);
    // worst holds the largest card-to-processor difference per channel, and change holds the
    // largest processor-to-source difference over all three channels.
    double worst[3] = {0, 0, 0}, change = 0.0;
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 300; ++x)
            for (int i = 0; i < 3; ++i) {
                worst[i] = std::max(worst[i], std::abs(SampleOf(card, x, y, i, false) - SampleOf(reference, x, y, i, false)));
                change = std::max(change, std::abs(SampleOf(reference, x, y, i, false) - SampleOf(src, x, y, i, false)));
            }
    for (int i = 0; i < 3; ++i) EXPECT_LE(worst[i], 1e-3) << "channel " << i;
    // Rules out a look that does nothing, which would let the agreement check pass without testing
    // the tools.
    EXPECT_GT(change, 0.05) << "the look changes the picture";
}

// A look that changes nothing gives every integer frame back code for code from the card's
// readback, as from the processor: each of the 256 codes of each channel (16-bit codes spread).
TEST_F(FrameRenderGpu, AnIdentityLookReturnsEveryIntegerFrameUnchanged) {
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        pipeline.lookStrength = 1.0;
    }
    const std::vector<uint8_t> look = SaveLook();
    // With 256 columns, channel 0 takes every code from 0 to 255 exactly once per row.
    constexpr int W = 256, H = 256;
    for (int32_t format : {kFormatRGB8, kFormatRGBA8, kFormatARGB8, kFormatBGRA8, kFormatGray8, kFormatRGB16, kFormatRGBA16,
                           kFormatARGB16, kFormatGray16}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        HostFrame src(format, W, H, 0), card(format, W, H, 0), processor(format, W, H, 0);
        const int samples = BytesPerPixel(format) / SampleBytes(format);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < samples; ++c) {
                    // Channel 0's code is just x, and the other channels are shifted by 37 × c ×
                    // (y + 1). Example: x = 5, channel 1, row 0 gives (5 + 37) & 255 = 42.
                    const int code = (x + 37 * c * (y + 1)) & 255;
                    uint8_t* p = src.bytes.data() + (static_cast<size_t>(y) * src.stride + x) * BytesPerPixel(format) + c * SampleBytes(format);
                    if (SampleBytes(format) == 1) {
                        *p = static_cast<uint8_t>(code);
                    } else {
                        // A 16-bit sample puts the code in the high byte and the row in the low
                        // byte, so the low bits vary too. Code 42 in row 3 becomes 0x2A03.
                        const auto wide = static_cast<uint16_t>(code << 8 | y);
                        std::memcpy(p, &wide, 2);
                    }
                }
        const BufferDesc s = src.Desc(), d = card.Desc(), r = processor.Desc();
        ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), kPluginFlags, 5), 0);
        EXPECT_EQ(pipeline.RenderMethod(), 0);
        ASSERT_EQ(engine.RenderFrame(&s, &r, look.data(), static_cast<int>(look.size()), kPluginFlags | kProcessorOnATI, 5), 0);
        EXPECT_EQ(pipeline.RenderMethod(), 1);
        int cardDiffers = 0, processorDiffers = 0;
        for (int y = 0; y < H; ++y) {
            // Only the W pixels of each row are compared; the padding is left out.
            const size_t row = static_cast<size_t>(y) * src.stride * BytesPerPixel(format);
            for (size_t i = row; i < row + static_cast<size_t>(W) * BytesPerPixel(format); ++i) {
                cardDiffers += card.bytes[i] != src.bytes[i];
                processorDiffers += processor.bytes[i] != src.bytes[i];
            }
        }
        // Both roads must give back every byte of every pixel; a single differing byte fails the
        // format.
        EXPECT_EQ(cardDiffers, 0);
        EXPECT_EQ(processorDiffers, 0);
    }
}

// Saturation far above 100 drives channels below 0: the output gamma's power takes them as 0 on the
// card as on the processor, never NaN.
TEST_F(FrameRenderGpu, ValuesBelowZeroLeaveTheOutputPowerAsBlack) {
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        // This output tool, with its two slots set to 2.2 and 0.0, is saved as part of the look.
        pipeline.CreateOutputTool('ouga');
        pipeline.OutputTool()->values = {2.2, 0.0};
        Pipeline::ToolBase* saturation = CreateTool('satu');
        saturation->values[0] = 300.0;
        pipeline.AppendTool(saturation);
        pipeline.lookStrength = 1.0;
    }
    const std::vector<uint8_t> look = SaveLook();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        // After the save, the live output tool is replaced. The power therefore reaches the render
        // only through the look bytes, which the shown-tools flags apply.
        pipeline.CreateOutputTool('vido');
    }
    HostFrame src = Source(300, 257);
    constexpr int kShownTools = 0x31 | 0x400;  // the look's own input and output tools
    // The same look renders once on the card (without bit 12) and once on the processor.
    for (int flags : {kShownTools, kShownTools | kProcessorOnATI}) {
        HostFrame out(kFormatRGBAFloat, 300, 257);
        const BufferDesc s = src.Desc(), d = out.Desc();
        ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), flags, 5), 0);
        EXPECT_EQ(pipeline.RenderMethod(), flags & kProcessorOnATI ? 1 : 0);
        int notFinite = 0, negative = 0, black = 0;
        for (int y = 0; y < 257; ++y)
            for (int x = 0; x < 300; ++x)
                for (int i = 0; i < 3; ++i) {
                    const double v = SampleOf(out, x, y, i, false);
                    notFinite += !std::isfinite(v);
                    negative += v < 0.0;
                    black += v < 1e-4;  // the card's power of 0 is a hair above it
                }
        EXPECT_EQ(notFinite, 0) << flags;
        EXPECT_EQ(negative, 0) << flags;
        // More than 1000 of the 300 × 257 × 3 = 231300 colour samples must come out black, which
        // shows the look really drove channels below 0.
        EXPECT_GT(black, 1000) << flags << ": the look drives channels below 0";
    }
}

// Film grain at its full amount with colours of a thousand: the card's exponent is held as the
// processor's is, so the picture stays finite on both.
TEST_F(FrameRenderGpu, StrongestGrainStaysFiniteOnBothRoads) {
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        Pipeline::ToolBase* grain = CreateTool('fgrn');
        // Slot 1 is set to 1e4. Slots 9 and 10 get 1000 and slot 11 gets −1000.
        grain->values[1] = 1e4;
        for (int c = 9; c < 12; ++c) grain->values[static_cast<size_t>(c)] = c == 11 ? -1000.0 : 1000.0;
        pipeline.AppendTool(grain);
        pipeline.lookStrength = 1.0;
    }
    const std::vector<uint8_t> look = SaveLook();
    HostFrame src = Source(256, 256);
    constexpr int kShownTools = 0x31 | 0x400;
    for (int flags : {kShownTools, kShownTools | kProcessorOnATI}) {
        HostFrame out(kFormatRGBAFloat, 256, 256);
        const BufferDesc s = src.Desc(), d = out.Desc();
        ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), flags, 5), 0);
        int notFinite = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                for (int i = 0; i < 4; ++i) notFinite += !std::isfinite(SampleOf(out, x, y, i, false));
        EXPECT_EQ(notFinite, 0) << flags;
    }
}

// Looks whose values lie inside their tools' bounds but whose maths overflowed a float: a power of a
// huge lift base, a three-strip factor of a Cineon-decoded lightness, contrast after a gamma of 50,
// a gamma of 50 on colours of a few units.
// Finite pixels on the card, as on the processor, and the two roads agree.
TEST_F(FrameRenderGpu, LooksAtTheirToolsBoundsGiveFinitePixelsOnBothRoads) {
    // A Step is a tool id with the values for its first slots.
    struct Step {
        ToolId id;
        std::vector<double> values;
    };
    // A Case holds a description, the input tool and its values, and the chain of steps after it.
    struct Case {
        const char* what;
        ToolId input;
        std::vector<double> inputValues;
        std::vector<Step> tools;
    } cases[] = {
        {"contrast at 1e38 in every value after a gamma input of 2^32", 'inga', {4294967296.0, 0.0}, {{'cont', {1e38, 1e38, 1e38}}}},
        {"negative bleach bypass at [0, 65536], then a lift of zeros", 'vidi', {}, {{'nbby', {0.0, 65536.0}}, {'lift', {0, 0, 0, 0, 0}}}},
        {"three-strip at -1e38 after a Cineon input", 'cini', {}, {{'3stp', {-1e38, -1e38}}}},
        {"a gamma of 50 in the chain", 'vidi', {}, {{'inga', {50.0, 0.0}}}},
    };
    HostFrame src = Source(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int i = 0; i < 3; ++i) src.FloatAt(x, y)[i] *= 4.0f;  // colours of a few units, as float frames hold
    constexpr int kShownTools = 0x31 | 0x400;
    for (const Case& c : cases) {
        std::vector<uint8_t> look;
        {
            CriticalSectionLock lock(pipeline.renderLock);
            pipeline.ClearTools();
            pipeline.CreateInputTool(c.input);
            pipeline.CreateOutputTool('vido');
            // Only as many slots as the case lists are written; the rest keep their defaults.
            for (size_t i = 0; i < c.inputValues.size(); ++i) pipeline.InputTool()->values[i] = c.inputValues[i];
            for (const Step& step : c.tools) {
                Pipeline::ToolBase* tool = CreateTool(step.id);
                for (size_t i = 0; i < step.values.size(); ++i) tool->values[i] = step.values[i];
                pipeline.AppendTool(tool);
            }
            pipeline.lookStrength = 1.0;
            // SaveLook runs inside the lock while the case's input tool is in place. The live
            // input tool is then set back to 'vidi', so only the look bytes carry the case's
            // input.
            look = SaveLook();
            pipeline.CreateInputTool('vidi');
        }
        HostFrame card(kFormatRGBAFloat, 256, 256), processor(kFormatRGBAFloat, 256, 256);
        const BufferDesc s = src.Desc(), d = card.Desc(), r = processor.Desc();
        ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), kShownTools, 5), 0) << c.what;
        EXPECT_EQ(pipeline.RenderMethod(), 0) << c.what;
        // The processor render uses the same look and source as the card render, with bit 12
        // added.
        ASSERT_EQ(engine.RenderFrame(&s, &r, look.data(), static_cast<int>(look.size()), kShownTools | kProcessorOnATI, 5), 0) << c.what;
        int cardNotFinite = 0, processorNotFinite = 0, apart = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                for (int i = 0; i < 4; ++i) {
                    const double a = SampleOf(card, x, y, i, false), b = SampleOf(processor, x, y, i, false);
                    cardNotFinite += !std::isfinite(a);
                    processorNotFinite += !std::isfinite(b);
                    // The tolerance is relative: 1e-3 × (1 + |b|), so a processor value of 1000
                    // allows a difference of about 1.001. The negated comparison also counts NaN
                    // on either side as apart.
                    apart += !(std::abs(a - b) <= 1e-3 * (1.0 + std::abs(b)));
                }
        EXPECT_EQ(cardNotFinite, 0) << c.what;
        EXPECT_EQ(processorNotFinite, 0) << c.what;
        EXPECT_EQ(apart, 0) << c.what;
    }
}
