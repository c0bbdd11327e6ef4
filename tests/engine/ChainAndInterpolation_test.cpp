// Chains built call by call, and two sessions of one look blended value by value.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "tests/engine/EngineTestLook.h"

using namespace EngineTest;

namespace {

// Each test gets a new engine but shares the one Pipeline instance, so what a test leaves in the
// pipeline is seen by the next. The non-finite test switches feature 2 back off before it ends.
class EngineChain : public ::testing::Test {
protected:
    RenderEngine engine;
    Pipeline& pipeline = Pipeline::Instance();
};

// Reads 8 bytes most significant first and reinterprets them as a double, matching how the tests
// find values stored in saved look bytes.
double ReadDouble(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return std::bit_cast<double>(v);
}

}  // namespace

TEST_F(EngineChain, ChainBuiltCallByCallEqualsTheSameLookFromAFile) {
    // The reference is saved from a look built with 0.2, -0.5 and 0.4. The chain below sets the
    // same values call by call on a neutral look and must then save to identical bytes.
    BuildLook(pipeline, 0.2, -0.5, 0.4);
    const std::vector<uint8_t> fromFile = SaveLook();

    BuildLook(pipeline, 0.0, 0.0, 1.0);
    engine.BeginToolChain();
    EXPECT_EQ(pipeline.ToolCount(), 0);
    // AddToolToChain takes the four-character id as an int. It returns 0 when the catalogue knows
    // the id, and -1 for id 0, which adds nothing.
    for (ToolId id : {'inga', 'dens', 'expo', 'ouga'}) EXPECT_EQ(engine.AddToolToChain(static_cast<int>(id)), 0);
    EXPECT_EQ(engine.AddToolToChain(0), -1);
    EXPECT_EQ(pipeline.ToolCount(), 4);
    // Tool indices follow the order of addition (0 is inga, 1 dens, 3 ouga). Index 10000 addresses
    // the look strength rather than a tool.
    engine.SetToolParameterValue(0, 0, 2.2);
    engine.SetToolParameterValue(0, 1, 0.0);
    engine.SetToolParameterValue(3, 1, 0.0);
    engine.SetToolParameterValue(1, 0, 0.2);
    engine.SetToolParameterValue(1, 1, -0.5);
    engine.SetToolParameterValue(3, 0, 1.8);
    engine.SetToolParameterValue(10000, 0, 0.4);
    // Out of range: ignored.
    engine.SetToolParameterValue(4, 0, 9.0);
    engine.SetToolParameterValue(1, 99, 9.0);
    engine.SetToolParameterValue(-1, 0, 9.0);
    engine.SetToolParameterValue(10000, 1, 9.0);
    EXPECT_EQ(SaveLook(), fromFile);

    // The strength clamps; the stored values do not.
    engine.SetToolParameterValue(10000, 0, 1.5);
    EXPECT_EQ(pipeline.lookStrength, 1.0);
    engine.SetToolParameterValue(10000, 0, -0.2);
    EXPECT_EQ(pipeline.lookStrength, 0.0);
}

// What is not a finite number is no value, from a host as from a look file: the default stays, and a
// finite frame renders finite.
TEST_F(EngineChain, NonFiniteHostValuesKeepTheDefaultAndFiniteFramesStayFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    BuildLook(pipeline);
    engine.BeginToolChain();
    ASSERT_EQ(engine.AddToolToChain(static_cast<int>('expo')), 0);
    ASSERT_EQ(engine.AddToolToChain(static_cast<int>('vign')), 0);
    const Pipeline::ToolBase& expo = *pipeline.ToolAt(0);
    const Pipeline::ToolBase& vign = *pipeline.ToolAt(1);
    // Odd vign indices get +inf and even ones -inf, so both signs are tried across its values.
    for (int i = 0; i < vign.ValueCount(); ++i) engine.SetToolParameterValue(1, i, i % 2 ? inf : -inf);
    engine.SetToolParameterValue(0, 0, nan);
    // The tool references taken above show the values in place, which must still be the defaults.
    EXPECT_EQ(expo.values[0], expo.DefaultValue(0));
    for (int i = 0; i < vign.ValueCount(); ++i) EXPECT_EQ(vign.values[static_cast<size_t>(i)], vign.DefaultValue(i)) << i;
    engine.SetToolParameterValue(0, 0, 0.5);
    EXPECT_EQ(expo.values[0], 0.5);

    engine.EnableFeature(2, 1);
    for (int i = 0; i < pipeline.topLevelMask->ValueCount(); ++i) engine.SetTopLevelMaskParameterValue(i, nan);
    for (int i = 0; i < pipeline.topLevelMask->ValueCount(); ++i)
        EXPECT_EQ(pipeline.topLevelMask->values[static_cast<size_t>(i)], pipeline.topLevelMask->DefaultValue(i)) << i;

    Frame src(kFormatRGBAFloat), out(kFormatRGBAFloat, 0);
    src.FillRamp();
    BufferDesc s = src.Desc();
    // An infinite pixel aspect on the source must not reach the pipeline: PixelAspect stays finite
    // after the render.
    s.pixelAspect = static_cast<float>(inf);
    const BufferDesc d = out.Desc();
    ASSERT_EQ(engine.RenderFrame(&s, &d, nullptr, 0, 0x1, 1), 0);
    EXPECT_TRUE(std::isfinite(pipeline.PixelAspect()));
    for (int y = 0; y < Frame::kHeight; ++y)
        for (int x = 0; x < 4 * Frame::kWidth; ++x) {
            const float v = reinterpret_cast<const float*>(d.Row(y))[x];
            ASSERT_TRUE(std::isfinite(v)) << x / 4 << "," << y;
        }
    // Switches the mask back off so the shared pipeline does not carry it into later tests.
    engine.EnableFeature(2, 0);
}

TEST_F(EngineChain, FeaturesSwitchTheIOToolsAndTheTopLevelMask) {
    // The top-level mask does not exist until the first call that sets one of its values creates
    // it as a 'mask' tool.
    EXPECT_EQ(pipeline.topLevelMask, nullptr);
    engine.SetTopLevelMaskParameterValue(0, 0.25);
    ASSERT_NE(pipeline.topLevelMask, nullptr);
    EXPECT_EQ(pipeline.topLevelMask->toolId, ToolId('mask'));
    EXPECT_EQ(pipeline.topLevelMask->values[0], 0.25);
    engine.SetTopLevelMaskParameterValue(1000, 1.0);

    struct Case {
        int feature, value;
        bool inputBypassed, outputBypassed, maskBypassed;
    };
    // Cases run in order on the same pipeline, so each row includes what earlier rows left.
    // Feature 0 drives the input tool and feature 1 the output tool: 0 bypasses and any other
    // value, even -3, enables. Feature 2 drives the mask, which only 1 enables, since 2 and 0 both
    // bypass it. Features 7 and -1 change nothing, so the mask stays bypassed from the row before.
    const Case cases[] = {
        {0, 0, true, false, false},  {0, 2, false, false, false}, {1, 0, false, true, false},
        {1, -3, false, false, false}, {2, 2, false, false, true},  {2, 1, false, false, false},
        {2, 0, false, false, true},  {7, 0, false, false, true},  {-1, 0, false, false, true},
    };
    engine.EnableFeature(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "feature " << c.feature << " value " << c.value);
        engine.EnableFeature(c.feature, c.value);
        EXPECT_EQ(pipeline.InputTool()->bypassed, c.inputBypassed);
        EXPECT_EQ(pipeline.OutputTool()->bypassed, c.outputBypassed);
        EXPECT_EQ(pipeline.topLevelMask->bypassed, c.maskBypassed);
    }
}

TEST_F(EngineChain, InterpolationBlendsToolValuesAndStrengthOnly) {
    // Look a has dens values 0 and 0 with strength 1. Look b has 2 and -1 with strength 0, its
    // second tool bypassed and its input tool's first value raised.
    BuildLook(pipeline, 0.0, 0.0, 1.0);
    const std::vector<uint8_t> a = SaveLook();
    BuildLook(pipeline, 2.0, -1.0, 0.0);
    {
        // Edits to the shared pipeline are made under its render lock, which is released before
        // the look is saved.
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ToolAt(1)->bypassed = true;  // flags differ: a's stay
        pipeline.InputTool()->values[0] += 0.5;  // I/O tools are a's whatever t is
    }
    const std::vector<uint8_t> b = SaveLook();
    ASSERT_EQ(a.size(), b.size());
    const int n = static_cast<int>(a.size());
    // Within a tool chunk the value count sits 16 bytes in and the values start at 20. The
    // strength's double sits 8 bytes into its chunk.
    const size_t dens = FindChunk(a, 'tool', 1) + 20;  // the second tool's values
    const size_t strn = FindChunk(a, 'strn') + 8;
    ASSERT_GT(dens, 20u);

    std::vector<uint8_t> out(a.size());
    engine.InterpolateSessionData(a.data(), n, b.data(), n, 0.0, out.data());
    EXPECT_EQ(out, a);
    engine.InterpolateSessionData(a.data(), n, b.data(), n, 0.5, out.data());
    // At t = 0.5 each blended value is the midpoint: dens gives (0 + 2) / 2 = 1 and (0 - 1) / 2 =
    // -0.5, and strength gives (1 + 0) / 2 = 0.5. At t = 0.25 strength is 1 + 0.25 * (0 - 1) =
    // 0.75.
    EXPECT_EQ(ReadDouble(out, dens), 1.0);
    EXPECT_EQ(ReadDouble(out, dens + 8), -0.5);
    EXPECT_EQ(ReadDouble(out, strn), 0.5);
    engine.InterpolateSessionData(a.data(), n, b.data(), n, 0.25, out.data());
    EXPECT_EQ(ReadDouble(out, strn), 0.75);
    engine.InterpolateSessionData(a.data(), n, b.data(), n, 1.0, out.data());
    // At t = 1 only the two dens values (16 bytes) and the strength (8 bytes) come from b. Every
    // other byte, including b's bypass flag and its changed input tool value, stays as in a.
    for (size_t i = 0; i < a.size(); ++i) {
        const bool blended = (i >= dens && i < dens + 16) || (i >= strn && i < strn + 8);
        if (!blended) {
            ASSERT_EQ(out[i], a[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(ReadDouble(out, dens), 2.0);
    EXPECT_EQ(ReadDouble(out, strn), 0.0);

    // Sizes that differ give a; so do value counts that run past the data, without a write beyond it.
    std::vector<uint8_t> longer = b;
    longer.resize(b.size() + 8);
    // A size mismatch gives a unchanged, even though both buffers are fully readable.
    engine.InterpolateSessionData(a.data(), n, longer.data(), n + 8, 0.5, out.data());
    EXPECT_EQ(out, a);
    std::vector<uint8_t> hostileA = a, hostileB = b;
    // Setting the first tool's value-count byte to 0x7F in both looks claims more values than the
    // data holds. Output up to the start of the second tool's chunk must still match a byte for
    // byte.
    for (auto* h : {&hostileA, &hostileB}) (*h)[FindChunk(a, 'tool') + 16] = 0x7F;  // value count
    engine.InterpolateSessionData(hostileA.data(), n, hostileB.data(), n, 0.5, out.data());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(dens - 20)),
              std::vector<uint8_t>(hostileA.begin(), hostileA.begin() + static_cast<long>(dens - 20)));
}

// Values at the edge of what a look may hold, in a chain: held to their bounds, they give a finite
// picture for 8-bit and float frames alike (input gamma at 2^32 and its switch at -47.2, contrast's
// stops at 1e38).
TEST_F(EngineChain, ExtremeValuesInAChainGiveFinitePixels) {
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        // Writes the listed values over the first entries of a new tool's defaults, then appends
        // the tool to the pipeline.
        const auto add = [&](ToolId id, std::initializer_list<double> values) {
            Pipeline::ToolBase* tool = CreateTool(id);
            int i = 0;
            for (double v : values) tool->values[static_cast<size_t>(i++)] = v;
            pipeline.AppendTool(tool);
        };
        add('inga', {4294967296.0, -47.2});
        add('cont', {0.3, 0.18, 1e38});
        pipeline.lookStrength = 1.0;
        // The input tool is also an inga with the same extremes. Its effective values are copied
        // by hand, since construction leaves them at zeros until a link sync.
        pipeline.CreateInputTool('inga');
        pipeline.InputTool()->values = {4294967296.0, -47.2};
        pipeline.InputTool()->effectiveValues = pipeline.InputTool()->values;
    }
    const std::vector<uint8_t> look = SaveLook();
    ASSERT_FALSE(look.empty());
    // The I/O tools the look carries (flags 0) and the host's fixed conversions (0x131), on a frame
    // large enough for band runs, with highlights of a scene-referred frame.
    constexpr int kW = 640, kH = 360;
    // Both formats are rendered with all three flag sets. Only float output is checked for
    // finiteness, while 8-bit frames must just render with a 0 return.
    for (int32_t format : {kFormatRGBAFloat, kFormatRGBA8})
        for (int flags : {0x1, 0x0, 0x131}) {
            const int bpp = BytesPerPixel(format);
            std::vector<uint8_t> in(static_cast<size_t>(kW) * kH * bpp), out(in.size());
            for (int i = 0; i < kW * kH * 4; ++i) {
                // Samples sweep 0 to 1.2 in steps of 0.013, and every 997th sample adds 1000 as a
                // highlight. 8-bit input is clamped at 1.0 before scaling to 255.
                const double v = std::fmod(0.013 * i, 1.2) + (i % 997 == 0 ? 1000.0 : 0.0);
                if (format == kFormatRGBAFloat) reinterpret_cast<float*>(in.data())[i] = static_cast<float>(v);
                else in[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(v, 1.0) * 255);
            }
            BufferDesc s;
            s.format = format;
            s.pixels = in.data();
            // Stride is in pixels, so making it equal to the width gives unpadded rows. The
            // destination copies the source's shape and only swaps the pixel pointer.
            s.width = s.stride = kW;
            s.height = kH;
            BufferDesc d = s;
            d.pixels = out.data();
            ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), flags, 1), 0) << format;
            if (format != kFormatRGBAFloat) continue;
            int nonFinite = 0;
            for (int i = 0; i < kW * kH * 4; ++i) nonFinite += !std::isfinite(reinterpret_cast<const float*>(out.data())[i]);
            EXPECT_EQ(nonFinite, 0) << "flags " << flags;
        }
}
