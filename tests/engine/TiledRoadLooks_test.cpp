// The tiled road beside RenderFrame on the same looks and frames: point tools and whole-image tools,
// float and 8-bit frames, both row orders, tiles that do and do not divide the frame, sources with
// alpha 0, 0.25, 0.5 and 1; and integer frames through an identity look on both roads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/ToolValueBounds.h"
#include "engine/RenderEngine.h"
#include "engine/TiledRenderContext.h"
#include "render/cpu/TiledBands.h"
#include "tests/engine/EngineTestLook.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int kLoadTile = 4, kOutputTile = 8, kRelease = 16;
constexpr uint32_t kFinalOutput = 1, kFlipRows = 8, kClearChain = 16, kResetVideoTools = 32, kFixedConversion = 256;
constexpr float kAlphas[4] = {0.0f, 0.25f, 0.5f, 1.0f};

// A frame of the host's, 8-bit or float RGBA, with no padding.
struct HostFrame {
    int32_t format;
    int width, height;
    std::vector<uint8_t> bytes;
    HostFrame(int32_t f, int w, int h) : format(f), width(w), height(h), bytes(static_cast<size_t>(w) * h * BytesPerPixel(f), 0xEE) {}

    BufferDesc Desc(int x = 0, int y = 0, int w = -1, int h = -1) {
        BufferDesc d;
        d.format = format;
        d.pixels = bytes.data() + (static_cast<size_t>(y) * width + x) * BytesPerPixel(format);
        d.width = w < 0 ? width : w;
        d.height = h < 0 ? height : h;
        d.stride = width;
        return d;
    }
    double Sample(size_t i) const {
        if (SampleBytes(format) == 1) return bytes[i];
        float f;
        std::memcpy(&f, &bytes[i * 4], 4);
        return f;
    }
    size_t Samples() const { return bytes.size() / static_cast<size_t>(SampleBytes(format)); }
    // A colour ramp; alpha 0, 0.25, 0.5 and 1 by turns along each row.
    void Fill() {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) {
                    const double v = c == 3 ? kAlphas[x % 4] : std::fmod(0.04 + 0.011 * x + 0.017 * y + 0.27 * c, 0.95);
                    const size_t i = (static_cast<size_t>(y) * width + x) * 4 + c;
                    if (SampleBytes(format) == 1) {
                        bytes[i] = static_cast<uint8_t>(std::lround(v * 255.0));
                    } else {
                        const float f = static_cast<float>(v);
                        std::memcpy(&bytes[i * 4], &f, 4);
                    }
                }
    }
    // The ramp of a float frame with colours up to a few units, as float frames hold them.
    void FillFewUnits() {
        Fill();
        for (size_t i = 0; i < Samples(); ++i)
            if (i % 4 != 3) {
                const float v = static_cast<float>(Sample(i) * 4.0);
                std::memcpy(&bytes[i * 4], &v, 4);
            }
    }
};

struct LookCase {
    const char* what;
    ToolId input;  // the look's input tool
    std::vector<ToolId> tools;
    std::vector<std::pair<int, double>> values;  // of the whole-image tool (or the first tool)
    int valuesOf;
    double colourBound;  // float frames; 8-bit frames may differ by one code where it rounds apart
};

// Point tools render each tile as the whole frame, to rounding; diffusion's tiled pass sizes its
// blur by value / 100 where the whole render takes value x 0.01 (an ulp apart, relative); the star
// filter's tiled pass sums its rays band by band (1e-4); grain, chromatic aberration and swing-tilt
// read the same pixels on both roads.
const LookCase kLooks[] = {
    {"ten point tools", 'vidi', {'dens', 'expo', 'cont', 'satu', 'huer', 'lggn', 'wmcl', 'fltr', 'shol', 'blby'}, {{0, 0.1}}, 0, 1e-5},
    {"vignette", 'vidi', {'vign'}, {{3, 0.6}}, 0, 1e-5},
    {"spot exposure", 'vidi', {'spex'}, {}, 0, 1e-5},
    {"grad exposure", 'vidi', {'grex'}, {}, 0, 1e-5},
    {"Cineon input", 'cini', {'expo'}, {}, 0, 1e-5},
    {"diffusion", 'vidi', {'expo', 'diff', 'cont'}, {}, 1, 2e-5},
    {"grain in a chain", 'vidi', {'dens', 'fgrn', 'satu'}, {}, 1, 1e-5},
    {"star", 'vidi', {'expo', 'star', 'cont'}, {}, 1, 1e-4},
    {"chromatic aberration", 'vidi', {'expo', 'chab', 'cont'}, {{0, 40.0}, {2, 20.0}}, 1, 1e-5},
    {"swing-tilt", 'vidi', {'expo', 'film', 'cont'}, {}, 1, 1e-5},
};

struct TiledRoad : ::testing::Test {
    TempHome home;
    RenderEngine engine;
    Pipeline& p = Pipeline::Instance();
    void TearDown() override {
        SetBandPixelBudget(kEditorBandBudget);
        CriticalSectionLock lock(p.renderLock);
        p.CreateInputTool('vidi');
        p.CreateOutputTool('vido');
    }

    std::vector<uint8_t> Look(const LookCase& c) {
        CriticalSectionLock lock(p.renderLock);
        p.ClearTools();
        p.CreateInputTool(c.input);
        for (ToolId id : c.tools) p.AppendTool(CreateTool(id));
        for (auto [index, value] : c.values) p.ToolAt(c.valuesOf)->values[static_cast<size_t>(index)] = value;
        p.lookStrength = 1.0;
        return EngineTest::SaveLook();
    }

    void RenderInTiles(const std::vector<uint8_t>& look, uint32_t flags, HostFrame& source, HostFrame& out, int tw, int th) {
        TiledRenderContext r{};
        r.fullWidth = source.width;
        r.fullHeight = source.height;
        r.tileWidth = tw;
        r.tileHeight = th;
        r.look = look.data();
        r.lookBytes = static_cast<uint32_t>(look.size());
        r.renderFlags = flags;
        r.frameNumber = 5;
        for (int pass : {kLoadTile, kOutputTile}) {
            for (int row = 0; row * th < source.height; ++row) {
                for (int column = 0; column * tw < source.width; ++column) {
                    const int x = column * tw, y = row * th, w = std::min(tw, source.width - x), h = std::min(th, source.height - y);
                    r.tileColumn = column;
                    r.tileRow = row;
                    r.tileX = x;
                    r.tileY = y;
                    r.source = source.Desc(x, y, w, h);
                    r.destination = out.Desc(x, y, w, h);
                    r.outputLeft = r.outputTop = 0;
                    r.outputRight = w;
                    r.outputBottom = h;
                    ASSERT_EQ(engine.TiledRenderProcess(&r, pass), 0) << pass << " " << column << "," << row;
                }
            }
        }
        ASSERT_EQ(engine.TiledRenderProcess(&r, kRelease), 0);
    }
};

}  // namespace

TEST_F(TiledRoad, TilesGiveRenderFramesColourAndTheSourcesAlpha) {
    constexpr int W = 64, H = 48;
    SetBandPixelBudget(int64_t{W} * 16);  // several bands per frame
    for (const LookCase& c : kLooks) {
        const std::vector<uint8_t> look = Look(c);
        for (int32_t format : {kFormatRGBAFloat, kFormatRGBA8}) {
            HostFrame source(format, W, H);
            source.Fill();
            for (uint32_t order : {0u, kFlipRows}) {
                const uint32_t flags = kFinalOutput | kClearChain | kResetVideoTools | order;
                HostFrame whole(format, W, H);
                const BufferDesc s = source.Desc(), d = whole.Desc();
                ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), static_cast<int>(flags), 5), 0)
                    << c.what;
                for (auto [tw, th] : {std::pair{32, 24}, std::pair{27, 20}}) {
                    const std::string what = std::string(c.what) + (format == kFormatRGBA8 ? ", 8-bit" : ", float") +
                                             (order ? ", rows ascending, " : ", rows descending, ") + std::to_string(tw) +
                                             " x " + std::to_string(th);
                    HostFrame tiled(format, W, H);
                    RenderInTiles(look, flags, source, tiled, tw, th);
                    int alphaDiffers = 0, colourDiffers = 0;
                    for (size_t i = 0; i < whole.Samples(); ++i) {
                        const double a = whole.Sample(i), b = tiled.Sample(i);
                        if (i % 4 == 3) {
                            alphaDiffers += a != source.Sample(i) || b != a;
                        } else if (format == kFormatRGBA8) {
                            colourDiffers += std::abs(a - b) > 1.0;
                        } else {
                            colourDiffers += !(std::abs(a - b) <= c.colourBound * (1.0 + std::abs(a)));
                        }
                    }
                    EXPECT_EQ(alphaDiffers, 0) << what;
                    EXPECT_EQ(colourDiffers, 0) << what;
                }
            }
        }
    }
}

// Every integer format through a look that changes nothing, whole and in tiles: each sample comes
// back as it went in, every one of the 256 codes of each channel (16-bit codes spread over the range).
TEST_F(TiledRoad, AnIdentityLookReturnsEveryIntegerFrameUnchanged) {
    constexpr int W = 256, H = 256;
    const std::vector<uint8_t> look = Look({"no tools", 'vidi', {}, {}, 0, 0.0});
    const uint32_t flags = kFinalOutput | kClearChain | kResetVideoTools | kFixedConversion;
    for (int32_t format : {kFormatRGB8, kFormatRGBA8, kFormatARGB8, kFormatBGRA8, kFormatGray8, kFormatRGB16, kFormatRGBA16,
                           kFormatARGB16, kFormatGray16}) {
        HostFrame source(format, W, H);
        const int samples = BytesPerPixel(format) / SampleBytes(format);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < samples; ++c) {
                    const int code = (x + 37 * c * (y + 1)) & 255;  // every code in every channel of each row
                    const size_t i = (static_cast<size_t>(y) * W + x) * samples + c;
                    if (SampleBytes(format) == 1) {
                        source.bytes[i] = static_cast<uint8_t>(code);
                    } else {
                        const auto wide = static_cast<uint16_t>(code << 8 | y);
                        std::memcpy(&source.bytes[2 * i], &wide, 2);
                    }
                }
        HostFrame whole(format, W, H), tiled(format, W, H);
        const BufferDesc s = source.Desc(), d = whole.Desc();
        ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), static_cast<int>(flags), 5), 0);
        RenderInTiles(look, flags, source, tiled, 100, 90);
        int wholeDiffers = 0, tiledDiffers = 0;
        for (size_t i = 0; i < source.bytes.size(); ++i) {
            wholeDiffers += whole.bytes[i] != source.bytes[i];
            tiledDiffers += tiled.bytes[i] != source.bytes[i];
        }
        EXPECT_EQ(wholeDiffers, 0) << "format " << format;
        EXPECT_EQ(tiledDiffers, 0) << "format " << format;
    }
}

// Saturation far above 100 drives channels below 0; the output gamma's power takes them as 0 (as the
// graphics card does) on both roads, where a fractional power of a negative number would be NaN.
TEST_F(TiledRoad, ValuesBelowZeroLeaveTheOutputPowerAsBlack) {
    constexpr int W = 64, H = 48;
    std::vector<uint8_t> look;
    {
        CriticalSectionLock lock(p.renderLock);
        p.ClearTools();
        p.CreateOutputTool('ouga');
        p.OutputTool()->values = {2.2, 0.0};  // the power, not the sRGB curve
        Pipeline::ToolBase* saturation = CreateTool('satu');
        saturation->values[0] = 300.0;
        p.AppendTool(saturation);
        p.lookStrength = 1.0;
    }
    look = EngineTest::SaveLook();
    const uint32_t flags = kFinalOutput | kClearChain | kResetVideoTools;
    HostFrame source(kFormatRGBAFloat, W, H), whole(kFormatRGBAFloat, W, H), tiled(kFormatRGBAFloat, W, H);
    source.Fill();
    const BufferDesc s = source.Desc(), d = whole.Desc();
    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), static_cast<int>(flags), 5), 0);
    RenderInTiles(look, flags, source, tiled, 27, 20);
    for (const HostFrame* out : {&whole, &tiled}) {
        const char* road = out == &whole ? "whole frame" : "tiles";
        int notFinite = 0, negative = 0, black = 0;
        for (size_t i = 0; i < out->Samples(); ++i) {
            const double v = out->Sample(i);
            notFinite += !std::isfinite(v);
            negative += v < 0.0;
            black += i % 4 != 3 && v == 0.0;
        }
        EXPECT_EQ(notFinite, 0) << road;
        EXPECT_EQ(negative, 0) << road;
        EXPECT_GT(black, 100) << road << ": the look drives channels below 0";
    }
}

// Values the bounds let through, alone and after each other, on both roads: every finite value
// gives finite pixels, and so do non-finite values of an output tool, which renders its linked
// (effective) values.
TEST_F(TiledRoad, ValuesInsideTheBoundsGiveFinitePixelsOnBothRoads) {
    constexpr int W = 256, H = 256;
    const double inf = HUGE_VAL, nan = std::nan("");
    struct Step {
        ToolId id;
        std::vector<std::pair<int, double>> values;
    };
    struct Case {
        const char* what;
        ToolId input, output;
        std::vector<std::pair<int, double>> inputValues, outputValues;
        std::vector<Step> tools;
    } cases[] = {
        {"contrast after a gamma input of 2^32", 'inga', 'vido', {{0, 4294967296.0}}, {}, {{'cont', {{0, 0.0}, {1, 0.0}, {2, 1e38}}}}},
        {"grain colours at 1000", 'vidi', 'vido', {}, {}, {{'fgrn', {{9, 1000.0}, {10, 1000.0}, {11, 1000.0}}}}},
        {"grain amount at 1e5", 'vidi', 'vido', {}, {}, {{'fgrn', {{1, 1e5}}}}},
        {"grain amount at 1e5, colours at 1000", 'vidi', 'vido', {}, {}, {{'fgrn', {{1, 1e5}, {9, 1000.0}, {10, 1000.0}, {11, -1000.0}}}}},
        {"contrast at 1e38 in every value after a gamma input of 2^32", 'inga', 'vido', {{0, 4294967296.0}}, {}, {{'cont', {{0, 1e38}, {1, 1e38}, {2, 1e38}}}}},
        {"negative bleach bypass at [0, 65536], then a lift of zeros", 'vidi', 'vido', {}, {},
         {{'nbby', {{0, 0.0}, {1, 65536.0}}}, {'lift', {{0, 0.0}, {1, 0.0}, {2, 0.0}, {3, 0.0}, {4, 0.0}}}}},
        {"three-strip at -1e38 after a Cineon input", 'cini', 'vido', {}, {}, {{'3stp', {{0, -1e38}, {1, -1e38}}}}},
        {"Cineon output at NaN", 'vidi', 'cino', {}, {{4, nan}, {5, nan}, {6, nan}, {7, nan}, {8, nan}}, {}},
        {"Cineon output at infinity", 'vidi', 'cino', {}, {{4, inf}, {5, -inf}, {6, inf}, {7, inf}, {8, -inf}}, {}},
    };
    HostFrame source(kFormatRGBAFloat, W, H);
    source.FillFewUnits();
    const uint32_t flags = kFinalOutput | kClearChain | kResetVideoTools;
    for (const Case& c : cases) {
        std::vector<uint8_t> look;
        {
            CriticalSectionLock lock(p.renderLock);
            p.ClearTools();
            p.CreateInputTool(c.input);
            p.CreateOutputTool(c.output);
            for (auto [index, value] : c.inputValues) p.InputTool()->values[static_cast<size_t>(index)] = value;
            for (auto [index, value] : c.outputValues) p.OutputTool()->values[static_cast<size_t>(index)] = value;
            for (const Step& step : c.tools) {
                Pipeline::ToolBase* tool = CreateTool(step.id);
                for (auto [index, value] : step.values) tool->values[static_cast<size_t>(index)] = value;
                p.AppendTool(tool);
            }
            p.lookStrength = 1.0;
            look = EngineTest::SaveLook();
        }
        HostFrame whole(kFormatRGBAFloat, W, H), tiled(kFormatRGBAFloat, W, H);
        const BufferDesc s = source.Desc(), d = whole.Desc();
        ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), static_cast<int>(flags), 5), 0) << c.what;
        RenderInTiles(look, flags, source, tiled, 27, 20);
        int wholeNotFinite = 0, tiledNotFinite = 0;
        for (size_t i = 0; i < source.Samples(); ++i) {
            wholeNotFinite += !std::isfinite(whole.Sample(i));
            tiledNotFinite += !std::isfinite(tiled.Sample(i));
        }
        EXPECT_EQ(wholeNotFinite, 0) << c.what;
        EXPECT_EQ(tiledNotFinite, 0) << c.what;
    }
}

// Every tool of the catalogue with all its values at the low end of their bounds, at the high end,
// and at -1e38 and 1e38 (held to the bounds), on a float frame of colours up to a few units: each
// frame renders with finite pixels or fails, never reports success with non-finite ones.
TEST_F(TiledRoad, EveryToolAtTheEndsOfItsBoundsGivesFinitePixels) {
    constexpr int W = 64, H = 48;
    HostFrame source(kFormatRGBAFloat, W, H);
    source.FillFewUnits();
    const uint32_t flags = kFinalOutput | kClearChain | kResetVideoTools;
    int tools = 0;
    for (const ToolKind& kind : ToolCatalogue()) {
        ++tools;
        for (int end = 0; end < 4; ++end) {
            std::vector<uint8_t> look;
            {
                CriticalSectionLock lock(p.renderLock);
                p.ClearTools();
                Pipeline::ToolBase* tool = CreateTool(kind.id);
                if (!tool) continue;
                for (int i = 0; i < tool->ValueCount(); ++i) {
                    const ValueRange r = ToolValueRange(kind.id, i);
                    tool->values[static_cast<size_t>(i)] = end == 0 ? r.low : end == 1 ? r.high : end == 2 ? -1e38 : 1e38;
                }
                p.AppendTool(tool);
                p.lookStrength = 1.0;
                look = EngineTest::SaveLook();
            }
            HostFrame out(kFormatRGBAFloat, W, H);
            const BufferDesc s = source.Desc(), d = out.Desc();
            if (engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), static_cast<int>(flags), 5) != 0) continue;
            int notFinite = 0;
            for (size_t i = 0; i < out.Samples(); ++i) notFinite += !std::isfinite(out.Sample(i));
            EXPECT_EQ(notFinite, 0) << kind.className << " at end " << end;
        }
    }
    EXPECT_EQ(tools, 66);
}

// A look whose maths passes a float's range (the gamma tool at the high end of its bounds on colours of
// a few units) reaches the host finite in every float layout, with a gain and without, whole and in tiles: what
// overflowed arrives as the largest float, and every other sample as the RGBA render gives it.
TEST_F(TiledRoad, OverflowReachesEveryFloatLayoutAsTheLargestFloat) {
    constexpr int W = 256, H = 256;
    std::vector<uint8_t> look;
    {
        CriticalSectionLock lock(p.renderLock);
        p.ClearTools();
        Pipeline::ToolBase* tool = CreateTool('inga');
        for (int i = 0; i < tool->ValueCount(); ++i) tool->values[static_cast<size_t>(i)] = ToolValueRange('inga', i).high;
        p.AppendTool(tool);
        p.lookStrength = 1.0;
        look = EngineTest::SaveLook();
    }
    const uint32_t flags = kFinalOutput | kClearChain | kResetVideoTools;
    HostFrame source(kFormatRGBAFloat, W, H), rgba(kFormatRGBAFloat, W, H);
    source.FillFewUnits();
    const BufferDesc s = source.Desc(), r = rgba.Desc();
    ASSERT_EQ(engine.RenderFrame(&s, &r, look.data(), static_cast<int>(look.size()), static_cast<int>(flags), 5), 0);
    int notFinite = 0, largest = 0, ordinary = 0;
    for (size_t i = 0; i < rgba.Samples(); ++i) {
        notFinite += !std::isfinite(rgba.Sample(i));
        largest += rgba.Sample(i) == FLT_MAX;
        ordinary += std::abs(rgba.Sample(i)) < 1e30;
    }
    EXPECT_EQ(notFinite, 0);
    EXPECT_GT(largest, 1000) << "the look overflows";
    EXPECT_GT(ordinary, 1000) << "and keeps much of the frame";

    struct Layout {
        int32_t format;
        int channels[4];  // the RGBA channel each sample of a pixel holds; -1 luma
    } layouts[] = {
        {kFormatRGBFloat, {0, 1, 2}}, {kFormatARGBFloat, {3, 0, 1, 2}}, {kFormatBGRAFloat, {2, 1, 0, 3}}, {kFormatGrayFloat, {-1}},
    };
    for (const Layout& layout : layouts)
        for (float gain : {1.0f, 2.0f})
            for (bool tiles : {false, true}) {
                if (tiles && gain != 1.0f) continue;
                HostFrame out(layout.format, W, H);
                if (tiles) {
                    RenderInTiles(look, flags, source, out, 27, 20);
                } else {
                    BufferDesc d = out.Desc();
                    d.gain = gain;
                    ASSERT_EQ(engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), static_cast<int>(flags), 5), 0);
                }
                const int perPixel = BytesPerPixel(layout.format) / 4;
                int notFinite = 0, apart = 0;
                for (size_t i = 0; i < out.Samples(); ++i) {
                    const double v = out.Sample(i);
                    notFinite += !std::isfinite(v);
                    const size_t pixel = i / static_cast<size_t>(perPixel);
                    const int channel = layout.channels[i % static_cast<size_t>(perPixel)];
                    if (channel < 0 || v == FLT_MAX) continue;
                    const double expected = rgba.Sample(4 * pixel + static_cast<size_t>(channel)) * (channel < 3 ? gain : 1.0f);
                    apart += !(std::abs(v - expected) <= 1e-6 * std::abs(expected));
                }
                EXPECT_EQ(notFinite, 0) << layout.format << " gain " << gain << (tiles ? " tiles" : "");
                EXPECT_EQ(apart, 0) << layout.format << " gain " << gain << (tiles ? " tiles" : "");
            }
}
