#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <array>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/Tileability.h"
#include "core/tools/ToolCatalogue.h"
#include "engine/RenderEngine.h"
#include "engine/TiledRenderContext.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/TiledBands.h"
#include "tests/engine/EngineTestLook.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int kResize = 1, kWholeFrame = 2, kLoadTile = 4, kOutputTile = 8, kRelease = 16;
constexpr uint32_t kFinalOutput = 1;

// A float RGBA frame of its own memory.
struct FloatFrame {
    int width, height;
    std::vector<float> samples;
    FloatFrame(int w, int h) : width(w), height(h), samples(static_cast<size_t>(w) * h * 4, -7.0f) {}

    // The part at (x, y) of w x h, as a host describes one tile of a frame.
    BufferDesc Desc(int x = 0, int y = 0, int w = -1, int h = -1) {
        BufferDesc d;
        d.format = kFormatRGBAFloat;
        d.pixels = samples.data() + (static_cast<size_t>(y) * width + x) * 4;
        d.width = w < 0 ? width : w;
        d.height = h < 0 ? height : h;
        d.stride = width;
        return d;
    }
    void FillRamp() {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                    samples[(static_cast<size_t>(y) * width + x) * 4 + c] =
                        static_cast<float>(std::fmod(0.03 + 0.0011 * x + 0.0017 * y + 0.23 * c, 1.0));
    }
};

std::vector<uint8_t> LookOf(std::initializer_list<ToolId> ids) {
    Pipeline& p = Pipeline::Instance();
    {
        CriticalSectionLock lock(p.renderLock);
        p.ClearTools();
        for (ToolId id : ids) p.AppendTool(CreateTool(id));
        p.lookStrength = 1.0;
    }
    return EngineTest::SaveLook();
}

TiledRenderContext Record(const std::vector<uint8_t>& look, int fullWidth, int fullHeight, int tileWidth, int tileHeight,
                          uint32_t flags = kFinalOutput) {
    TiledRenderContext r{};
    r.fullWidth = fullWidth;
    r.fullHeight = fullHeight;
    r.tileWidth = tileWidth;
    r.tileHeight = tileHeight;
    r.look = look.data();
    r.lookBytes = static_cast<uint32_t>(look.size());
    r.renderFlags = flags;
    r.frameNumber = 5;
    return r;
}

std::vector<double> progressSeen;
void NoteProgress(double fraction) { progressSeen.push_back(fraction); }

struct Tiled : ::testing::Test {
    TempHome home;
    RenderEngine engine;
    void TearDown() override { SetBandPixelBudget(kEditorBandBudget); }

    // The frame through the whole-frame phase.
    void RenderWhole(const std::vector<uint8_t>& look, FloatFrame& source, FloatFrame& out, uint32_t flags = kFinalOutput) {
        TiledRenderContext r = Record(look, source.width, source.height, source.width, source.height, flags);
        r.source = source.Desc();
        r.destination = out.Desc();
        ASSERT_EQ(engine.TiledRenderProcess(&r, kWholeFrame), 0);
    }
    // The frame through the load and output phases as r lays out its tiles, without the release;
    // `during` is called after each phase call.
    template <class During>
    void TilePhases(TiledRenderContext& r, FloatFrame& source, FloatFrame& out, During during) {
        const int W = source.width, H = source.height, tw = r.tileWidth, th = r.tileHeight;
        for (int pass : {kLoadTile, kOutputTile}) {
            for (int row = 0; row * th < H; ++row) {
                for (int column = 0; column * tw < W; ++column) {
                    const int x = column * tw, y = row * th, w = std::min(tw, W - x), h = std::min(th, H - y);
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
                    during();
                }
            }
        }
    }
    // The frame through the tile phases, tiles of tw x th in and out, and the release.
    template <class During>
    void RenderInTiles(const std::vector<uint8_t>& look, FloatFrame& source, FloatFrame& out, int tw, int th,
                       During during, uint32_t flags = kFinalOutput) {
        TiledRenderContext r = Record(look, source.width, source.height, tw, th, flags);
        TilePhases(r, source, out, during);
        ASSERT_EQ(engine.TiledRenderProcess(&r, kRelease), 0);
    }
    void RenderInTiles(const std::vector<uint8_t>& look, FloatFrame& source, FloatFrame& out, int tw, int th) {
        RenderInTiles(look, source, out, tw, th, [] {});
    }
};

// Colour samples further apart than the rounding of the tools run on one road and not the other.
// (Alpha is the source's on the whole-frame road and goes through the tools on the tiled one.)
int Differing(const FloatFrame& a, const FloatFrame& b) {
    int differ = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
        if (i % 4 != 3 && !(std::abs(a.samples[i] - b.samples[i]) <= 1e-5f)) ++differ;
    return differ;
}

// Band budgets that hold a 301 x 203 frame's tiles in memory, and that page every tile to disk.
constexpr int64_t kHeldBudget = int64_t{1} << 14, kPagedBudget = int64_t{1} << 8;
// One that holds a few of its tiles and pages the rest, in bands of a dozen rows.
constexpr int64_t kPartlyPagedBudget = int64_t{1} << 12;

}  // namespace

TEST_F(Tiled, QueryAnswersByFrameSizeAndLook) {
    const std::vector<uint8_t> plain = LookOf({'expo'});
    const std::vector<uint8_t> spreading = LookOf({'expo', 'diff'});
    const auto query = [&](int w, int h, const std::vector<uint8_t>* look) {
        return engine.QueryRenderFrame(w, h, look ? look->data() : nullptr, look ? static_cast<int>(look->size()) : 0);
    };
    // No graphics card in this engine (it was never initialised); the processor is advanced.
    EXPECT_EQ(query(1920, 1080, &plain), 0x3e);
    EXPECT_EQ(query(1920, 1080, &spreading), 0x2e);
    EXPECT_EQ(query(1920, 1080, nullptr), 0x2e);
    EXPECT_EQ(query(2048, 2048, &plain) & 4, 4);
    EXPECT_EQ(query(2049, 100, &plain) & 4, 0);
    EXPECT_EQ(query(-1, 100, &plain) & 4, 0) << "sizes compare unsigned";
}

TEST_F(Tiled, TileByTileEqualsTheWholeFrame) {
    // Bands far smaller than the frame, tiles that do not divide it, a tool that depends on where it is.
    SetBandPixelBudget(1 << 14);
    Pipeline& p = Pipeline::Instance();
    std::vector<uint8_t> look;
    {
        look = LookOf({'inga', 'dens', 'vign', 'cont', 'ouga'});
        CriticalSectionLock lock(p.renderLock);
        p.ToolAt(1)->values[0] = 0.15;
        p.ToolAt(2)->values[3] = 0.6;
    }
    look = EngineTest::SaveLook();
    const int W = 301, H = 203, TW = 128, TH = 96;
    FloatFrame source(W, H), whole(W, H), tiled(W, H);
    source.FillRamp();

    TiledRenderContext r = Record(look, W, H, TW, TH);
    r.source = source.Desc();
    r.destination = whole.Desc();
    ASSERT_EQ(engine.TiledRenderProcess(&r, kWholeFrame), 0);
    EXPECT_EQ(r.state, 0u) << "a single call keeps no state";

    r = Record(look, W, H, TW, TH);
    r.progress = &NoteProgress;
    TilePhases(r, source, tiled, [] {});
    EXPECT_EQ(r.state, TiledRenderContext::kTiledPassDone);
    ASSERT_EQ(engine.TiledRenderProcess(&r, kRelease), 0);

    int differ = 0;
    for (size_t i = 0; i < whole.samples.size(); ++i)
        if (std::abs(whole.samples[i] - tiled.samples[i]) > 1e-5f) ++differ;
    EXPECT_EQ(differ, 0);
    ASSERT_FALSE(progressSeen.empty());
    EXPECT_EQ(progressSeen.back(), 1.0);
    for (size_t i = 1; i < progressSeen.size(); ++i) EXPECT_GE(progressSeen[i], progressSeen[i - 1]) << i;
}

TEST_F(Tiled, WholeImageToolsRunBetweenTiledPasses) {
    const std::vector<uint8_t> look = LookOf({'expo', 'diff', 'cont'});
    FloatFrame source(64, 48), out(64, 48);
    source.FillRamp();
    TiledRenderContext r = Record(look, 64, 48, 64, 48);
    r.source = source.Desc();
    r.destination = out.Desc();
    r.outputRight = 64;
    r.outputBottom = 48;
    progressSeen.clear();
    r.progress = &NoteProgress;
    ASSERT_EQ(engine.TiledRenderProcess(&r, kLoadTile), 0);
    ASSERT_EQ(engine.TiledRenderProcess(&r, kOutputTile), 0);
    EXPECT_EQ(progressSeen.back(), 1.0);
    EXPECT_NE(out.samples[0], -7.0f) << "the tile was delivered";
    // The input tool with 'expo' in one pass up to (1 + 0.5) / 4, 'diff' on its own up to 2 / 4,
    // 'cont' with the output tool in the last pass.
    EXPECT_NE(std::find(progressSeen.begin(), progressSeen.end(), 0.375), progressSeen.end());
    EXPECT_NE(std::find(progressSeen.begin(), progressSeen.end(), 0.5), progressSeen.end());
    EXPECT_EQ(engine.TiledRenderProcess(&r, kRelease), 0);
}

TEST_F(Tiled, HostileRecordsFailThePhase) {
    const std::vector<uint8_t> look = LookOf({'expo'});
    FloatFrame source(32, 16), out(32, 16);
    source.FillRamp();
    const auto record = [&] {
        TiledRenderContext r = Record(look, 32, 16, 16, 16);
        r.source = source.Desc(0, 0, 16, 16);
        r.destination = out.Desc(0, 0, 16, 16);
        r.outputRight = r.outputBottom = 16;
        return r;
    };
    struct Case {
        const char* what;
        int phase;
        void (*spoil)(TiledRenderContext&);
    } cases[] = {
        {"tile size 0", kLoadTile, [](TiledRenderContext& r) { r.tileWidth = 0; }},
        {"negative frame size", kLoadTile, [](TiledRenderContext& r) { r.fullHeight = -16; }},
        {"tile column outside", kLoadTile, [](TiledRenderContext& r) { r.tileColumn = 2; }},
        {"negative tile row", kLoadTile, [](TiledRenderContext& r) { r.tileRow = -1; }},
        {"source without pixels", kLoadTile, [](TiledRenderContext& r) { r.source.pixels = nullptr; }},
        {"half-float source", kWholeFrame, [](TiledRenderContext& r) { r.source.format = kFormatRGBAHalf; }},
        {"output rectangle without area", kOutputTile, [](TiledRenderContext& r) { r.outputRight = 0; }},
        {"destination rows shorter than the tile", kOutputTile, [](TiledRenderContext& r) { r.destination.stride = 15; }},
        {"destination rows shorter than the frame", kWholeFrame, [](TiledRenderContext& r) { r.destination.stride = 0; }},
        {"source gain NaN", kWholeFrame, [](TiledRenderContext& r) { r.source.gain = std::nanf(""); }},
        {"source gain 1e38", kLoadTile, [](TiledRenderContext& r) { r.source.gain = 1e38f; }},
        {"destination gain infinite", kWholeFrame, [](TiledRenderContext& r) { r.destination.gain = HUGE_VALF; }},
        {"destination gain 1e38", kOutputTile, [](TiledRenderContext& r) { r.destination.gain = 1e38f; }},
        {"look that does not read", kWholeFrame, [](TiledRenderContext& r) { r.lookBytes = 9; }},
        {"tile placed at the int limit", kLoadTile, [](TiledRenderContext& r) { r.tileX = r.tileY = INT32_MAX; }},
        {"output rectangle across the int range", kOutputTile,
         [](TiledRenderContext& r) {
             r.outputLeft = r.outputTop = INT32_MIN;
             r.outputRight = r.outputBottom = INT32_MAX;
         }},
        {"output rectangle up to the int limit", kOutputTile, [](TiledRenderContext& r) { r.outputRight = INT32_MAX; }},
    };
    for (const Case& c : cases) {
        TiledRenderContext r = record();
        if (c.phase == kOutputTile) {
            ASSERT_EQ(engine.TiledRenderProcess(&r, kLoadTile), 0);
        }
        c.spoil(r);
        EXPECT_EQ(engine.TiledRenderProcess(&r, c.phase), 1) << c.what;
        EXPECT_TRUE(std::all_of(out.samples.begin(), out.samples.end(), [](float v) { return v == -7.0f; })) << c.what;
        engine.TiledRenderProcess(&r, kRelease);
    }
    EXPECT_EQ(engine.TiledRenderProcess(nullptr, kWholeFrame), 1);

    // Only the lowest phase asked for is served.
    TiledRenderContext r = record();
    r.source = source.Desc();
    r.destination = out.Desc();
    ASSERT_EQ(engine.TiledRenderProcess(&r, kWholeFrame | kLoadTile), 0);
    EXPECT_EQ(r.state, 0u);
    EXPECT_NE(out.samples[0], -7.0f);
    EXPECT_EQ(engine.TiledRenderProcess(&r, 0), 0);

    // The last frame number a host can give still seeds the grain.
    r.frameNumber = INT32_MAX;
    EXPECT_EQ(engine.TiledRenderProcess(&r, kWholeFrame), 0);
}

// Linear frames are linear in colour: alpha leaves as it came, whole or tile by tile.
TEST_F(Tiled, LinearFramesKeepTheirAlpha) {
    constexpr uint32_t kLinearFrames = 1u << 9;
    const std::vector<uint8_t> look = LookOf({'expo', 'cont'});
    FloatFrame source(24, 16), whole(24, 16), tiled(24, 16);
    source.FillRamp();
    for (size_t i = 3; i < source.samples.size(); i += 4) source.samples[i] = 0.5f;
    TiledRenderContext r = Record(look, 24, 16, 24, 16);
    r.renderFlags |= kLinearFrames;
    r.source = source.Desc();
    r.destination = whole.Desc();
    r.outputRight = 24;
    r.outputBottom = 16;
    ASSERT_EQ(engine.TiledRenderProcess(&r, kWholeFrame), 0);
    r.destination = tiled.Desc();
    ASSERT_EQ(engine.TiledRenderProcess(&r, kLoadTile), 0);
    ASSERT_EQ(engine.TiledRenderProcess(&r, kOutputTile), 0);
    ASSERT_EQ(engine.TiledRenderProcess(&r, kRelease), 0);
    for (size_t i = 3; i < source.samples.size(); i += 4) {
        ASSERT_EQ(whole.samples[i], 0.5f) << i / 4;
        // The input and output tools decode and encode alpha too on this road, to within rounding.
        ASSERT_NEAR(tiled.samples[i], 0.5f, 1e-5f) << i / 4;
    }
    for (size_t i = 0; i < source.samples.size(); ++i) EXPECT_NEAR(tiled.samples[i], whole.samples[i], 1e-5f) << i;
}

TEST_F(Tiled, ResizePhaseChoosesAveragingOnlyWhenShrinkingBothWays) {
    // A one-pixel checkerboard: averaging 3 x 3 cells gives 4/9 or 5/9; linear sampling lands on
    // cell centres and keeps 0 or 1.
    FloatFrame checker(99, 99);
    for (int y = 0; y < 99; ++y)
        for (int x = 0; x < 99; ++x)
            for (int c = 0; c < 4; ++c) checker.samples[(static_cast<size_t>(y) * 99 + x) * 4 + c] = static_cast<float>((x + y) % 2);
    FloatFrame small(33, 33), tall(33, 297);
    TiledRenderContext r{};
    r.source = checker.Desc();
    r.destination = small.Desc();
    ASSERT_EQ(engine.TiledRenderProcess(&r, kResize), 0);
    EXPECT_NEAR(small.samples[0], 4.0 / 9.0, 1e-5);
    EXPECT_NEAR(small.samples[4], 5.0 / 9.0, 1e-5);

    r.destination = tall.Desc();
    ASSERT_EQ(engine.TiledRenderProcess(&r, kResize), 0);
    EXPECT_EQ(tall.samples[0], 1.0f) << "source (1, 0)";
    EXPECT_EQ(tall.samples[4], 0.0f) << "source (4, 0)";

    std::vector<uint8_t> bytes(33 * 33 * 4, 9);
    r.destination.format = kFormatRGBA8;
    r.destination.pixels = bytes.data();
    r.destination.width = r.destination.height = r.destination.stride = 33;
    ASSERT_EQ(engine.TiledRenderProcess(&r, kResize), 0);
    EXPECT_EQ(bytes, std::vector<uint8_t>(33 * 33 * 4, 9)) << "formats differ: nothing written";
}

TEST_F(Tiled, OutputTilesWriteEachFormatAsTheWholeFramePhaseDoes) {
    const std::vector<uint8_t> look = LookOf({'expo', 'cont'});
    const int W = 37, H = 23;
    FloatFrame source(W, H);
    source.FillRamp();
    const auto render = [&](int32_t format, bool tiled) {
        std::vector<uint8_t> bytes(static_cast<size_t>(W) * H * 16, 0xEE);
        BufferDesc d;
        d.format = format;
        d.pixels = bytes.data();
        d.width = d.stride = W;
        d.height = H;
        d.gain = 0.9f;
        TiledRenderContext r = Record(look, W, H, W, H);
        r.source = source.Desc();
        r.destination = d;
        r.outputRight = W;
        r.outputBottom = H;
        if (tiled) {
            EXPECT_EQ(engine.TiledRenderProcess(&r, kLoadTile), 0);
            EXPECT_EQ(engine.TiledRenderProcess(&r, kOutputTile), 0);
            EXPECT_EQ(engine.TiledRenderProcess(&r, kRelease), 0);
        } else {
            EXPECT_EQ(engine.TiledRenderProcess(&r, kWholeFrame), 0);
        }
        return bytes;
    };
    // Alpha goes through the chain's tools in the tiled path and is the source's in the whole-frame
    // path; a pow of 1 approximated may move it by an ulp, hence one unit of 16-bit and 1e-5 of float.
    const auto differ = [](int32_t format, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size(); i += static_cast<size_t>(SampleBytes(format))) {
            if (SampleBytes(format) == 1) {
                count += a[i] != b[i];
            } else if (SampleBytes(format) == 2) {
                uint16_t x, y;
                std::memcpy(&x, &a[i], 2);
                std::memcpy(&y, &b[i], 2);
                count += std::abs(int{x} - int{y}) > 1;
            } else {
                float x, y;
                std::memcpy(&x, &a[i], 4);
                std::memcpy(&y, &b[i], 4);
                count += !(std::abs(x - y) <= 1e-5f);
            }
        }
        return count;
    };
    for (int32_t format : {kFormatRGBA8, kFormatARGB8, kFormatBGRA8, kFormatRGB16, kFormatARGB16, kFormatRGBFloat,
                           kFormatARGBFloat, kFormatBGRAFloat, kFormatGray8, kFormatGrayFloat}) {
        EXPECT_EQ(differ(format, render(format, true), render(format, false)), 0) << "format " << format;
    }
    // Alpha-first bytes are the RGBA bytes turned by one place.
    const std::vector<uint8_t> rgba = render(kFormatRGBA8, true), argb = render(kFormatARGB8, true);
    for (size_t i = 0; i < static_cast<size_t>(W) * H * 4; i += 4) {
        ASSERT_EQ(argb[i], rgba[i + 3]) << i;
        ASSERT_EQ(argb[i + 1], rgba[i]) << i;
        ASSERT_EQ(argb[i + 3], rgba[i + 2]) << i;
    }
}

// Tools whose result at a pixel depends on other pixels, and the overlay whose grid lies on the whole
// picture, give on the tiled road what they give on the whole frame, in memory and paged.
TEST_F(Tiled, WholePictureToolsMatchTheWholeFrame) {
    struct Case {
        ToolId id;
        std::vector<std::pair<int, double>> values;
    } cases[] = {
        {'flip', {}},
        // A key on lightness alone, blurred.
        {'keyr', {{10, 0.5}, {11, 0.2}, {12, 0.2}, {13, 0.2}, {14, 0.2}, {18, 100.0}, {21, 1.0}, {22, 1.0}}},
        {'popt', {{0, 60.0}}},
        {'test', {{0, 5.0}}},
        {'skin', {}},
    };
    const int W = 301, H = 203;
    FloatFrame source(W, H);
    source.FillRamp();
    // Skin tones over the middle rows, where the overlay draws its grid.
    for (int y = 40; y < 160; ++y)
        for (int x = 0; x < W; ++x) {
            float* p = &source.samples[(static_cast<size_t>(y) * W + x) * 4];
            p[0] = 0.79f + 0.0002f * x;
            p[1] = 0.63f + 0.0001f * x;
            p[2] = 0.48f + 0.0002f * (y - 40);
        }
    Pipeline& p = Pipeline::Instance();
    for (const Case& c : cases) {
        std::vector<uint8_t> look = LookOf({'expo', c.id, 'cont'});
        {
            CriticalSectionLock lock(p.renderLock);
            for (auto [index, value] : c.values) p.ToolAt(1)->values[static_cast<size_t>(index)] = value;
        }
        look = EngineTest::SaveLook();
        FloatFrame whole(W, H), untouched(W, H);
        SetBandPixelBudget(kHeldBudget);
        RenderWhole(look, source, whole);
        {
            // The tool changes the picture, or the comparison below would show nothing.
            const std::vector<uint8_t> plain = LookOf({'expo', 'cont'});
            RenderWhole(plain, source, untouched);
            EXPECT_GT(Differing(whole, untouched), 1000) << ToolIdText(c.id);
        }
        for (int64_t budget : {kHeldBudget, kPagedBudget}) {
            SetBandPixelBudget(budget);
            FloatFrame tiled(W, H);
            RenderInTiles(look, source, tiled, 128, 96);
            EXPECT_EQ(Differing(tiled, whole), 0) << ToolIdText(c.id) << " budget " << budget;
        }
    }
}

// Point tools grade each tile as it comes in, held in memory or paged to disk, display and linear
// frames alike: every byte is the same either way, and the colour bytes are the whole frame's,
// whatever the tiles. Linear tiles are encoded once, in the first
// pass, whatever that pass begins with: the input tool, a chain tool, or nothing before a
// whole-image tool.
TEST_F(Tiled, HeldTilesRenderInOnePassAsPagedTilesDo) {
    constexpr uint32_t kLinearFrames = 1u << 9;
    struct Case {
        const char* what;
        std::vector<ToolId> tools;
        std::vector<double> firstValues;  // of the first tool, where its defaults change nothing
        bool inputBypassed;
        bool inPlace;  // one pass, over the tiles where they lie when held
    } cases[] = {
        {"point tools", {'inga', 'dens', 'vign', 'grad', 'satu', 'cont', 'skin', 'ouga'}, {}, false, true},
        {"no input tool, a whole-picture tool first", {'flip', 'dens', 'vign', 'cont'}, {}, true, false},
        {"no input tool, a whole-image tool first", {'chab', 'dens', 'vign', 'cont'}, {40.0, 0.0, 20.0}, true, false},
    };
    Pipeline& p = Pipeline::Instance();
    // The input tool's bypass is the renderer's, not the look's: set here, undone whatever happens.
    struct InputBypass {
        Pipeline& p;
        void Set(bool bypassed) {
            CriticalSectionLock lock(p.renderLock);
            p.InputTool()->bypassed = bypassed;
        }
        ~InputBypass() { Set(false); }
    } inputBypass{p};
    const int W = 301, H = 203;
    FloatFrame source(W, H);
    source.FillRamp();
    for (const Case& c : cases) {
        std::vector<uint8_t> look;
        {
            CriticalSectionLock lock(p.renderLock);
            p.ClearTools();
            for (ToolId id : c.tools) p.AppendTool(CreateTool(id));
            p.lookStrength = 1.0;
            for (size_t i = 0; i < c.firstValues.size(); ++i) p.ToolAt(0)->values[i] = c.firstValues[i];
            p.ToolAt(1)->values[0] = 0.15;
            p.ToolAt(2)->values[3] = 0.6;
        }
        // Without its input tool the look leaves the renderer's as it is.
        look = EngineTest::SaveLook(c.inputBypassed ? EngineTest::kFullLook & ~4u : EngineTest::kFullLook);
        inputBypass.Set(c.inputBypassed);
        FloatFrame display(W, H);
        SetBandPixelBudget(kHeldBudget);
        RenderWhole(look, source, display);
        for (uint32_t flags : {kFinalOutput, kFinalOutput | kLinearFrames}) {
            const std::string what = std::string(c.what) + (flags & kLinearFrames ? ", linear" : ", display");
            FloatFrame whole(W, H);
            RenderWhole(look, source, whole, flags);
            if (flags & kLinearFrames) {
                ASSERT_GT(Differing(whole, display), 1000) << what << ": linear frames change the picture";
            }
            for (auto [tw, th] : {std::pair{128, 96}, std::pair{301, 203}, std::pair{37, 29}, std::pair{300, 7}}) {
                // The frame in tiles under a band budget; the progress the render reported.
                const auto render = [&](int64_t budget, FloatFrame& out) {
                    SetBandPixelBudget(budget);
                    progressSeen.clear();
                    TiledRenderContext r = Record(look, W, H, tw, th, flags);
                    r.progress = &NoteProgress;
                    TilePhases(r, source, out, [] {});
                    EXPECT_EQ(engine.TiledRenderProcess(&r, kRelease), 0);
                    return progressSeen;
                };
                FloatFrame held(W, H), paged(W, H);
                // Held tiles shared among four threads, whatever the machine.
                Imaging::SetThreadCount(4);
                const std::vector<double> heldProgress = render(kHeldBudget, held);
                Imaging::SetThreadCount(0);
                const std::vector<double> pagedProgress = render(kPartlyPagedBudget, paged);
                // Tiles graded as they came in, held or paged, leave the output phase only its start and end.
                if (c.inPlace) {
                    EXPECT_EQ(heldProgress, (std::vector<double>{0.0, 0.0, 1.0})) << what << ": " << tw << " x " << th;
                    EXPECT_EQ(pagedProgress, heldProgress) << what << ": " << tw << " x " << th;
                }
                EXPECT_EQ(std::memcmp(held.samples.data(), paged.samples.data(), held.samples.size() * sizeof(float)), 0)
                    << what << ": " << tw << " x " << th;
                int colourDiffers = 0;
                for (size_t i = 0; i < held.samples.size(); ++i)
                    if (i % 4 != 3 && std::memcmp(&held.samples[i], &whole.samples[i], sizeof(float)) != 0) ++colourDiffers;
                EXPECT_EQ(colourDiffers, 0) << what << ": " << tw << " x " << th;
            }
        }
    }
}

// A frame that fits in memory leaves nothing on disk at any point; one that does not pages its tiles
// and removes them with the release.
TEST_F(Tiled, NothingIsPagedWhileTheFrameFitsInMemory) {
    const std::vector<uint8_t> look = LookOf({'expo', 'diff', 'cont'});
    FloatFrame source(301, 203), out(301, 203);
    source.FillRamp();
    const std::filesystem::path root = VirtualImageBuffer::TempRoot();
    const auto entries = [&] {
        int count = 0;
        std::error_code missing;
        for (auto it = std::filesystem::recursive_directory_iterator(root, missing);
             !missing && it != std::filesystem::recursive_directory_iterator(); ++it)
            ++count;
        return count;
    };
    int most = 0;
    SetBandPixelBudget(kHeldBudget);
    RenderInTiles(look, source, out, 128, 96, [&] { most = std::max(most, entries()); });
    EXPECT_EQ(most, 0) << "files or folders under " << root;

    SetBandPixelBudget(kPagedBudget);
    RenderInTiles(look, source, out, 128, 96, [&] { most = std::max(most, entries()); });
    EXPECT_GT(most, 6) << "the six tiles and their folder, paged";
    EXPECT_EQ(entries(), 0) << "the release removes them";
}

// Looks of point tools drawn at random, over random frame and tile sizes, thread counts and band
// budgets (tiles held, partly paged, all paged), display and linear frames: the tiles graded as they
// come in give the whole frame's colour to the byte and the source's alpha, as the tiles that waited
// for the output phase gave them, and the host's tiles are left as they were.
TEST_F(Tiled, RandomPointLooksGradedAsTilesComeInGiveTheWholeFramesBytes) {
    constexpr uint32_t kLinearFrames = 1u << 9;
    std::vector<ToolId> pointTools;
    for (const ToolKind& kind : ToolCatalogue())
        if (TileabilityTable(kind.id) && RendersOnPieces(kind.id) && RendersPointByPoint(kind.id) && !Pipeline::MakeIOTool(kind.id))
            pointTools.push_back(kind.id);
    ASSERT_GT(pointTools.size(), 20u);
    Pipeline& p = Pipeline::Instance();
    std::mt19937 random(61);
    const auto uniform = [&](double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); };
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    struct Threads {
        ~Threads() { Imaging::SetThreadCount(0); }
    } threads;
    for (int round = 0; round < 24; ++round) {
        std::ostringstream what;
        what << "round " << round << ":";
        std::vector<uint8_t> look;
        {
            CriticalSectionLock lock(p.renderLock);
            p.ClearTools();
            for (int i = 1 + below(8); i > 0; --i) {
                const ToolId id = pointTools[static_cast<size_t>(below(static_cast<int>(pointTools.size())))];
                Pipeline::ToolBase* tool = CreateTool(id);
                for (double& v : tool->values)
                    if (below(3) == 0) v += uniform(-0.3, 0.3) * (std::abs(v) + 1.0);
                p.AppendTool(tool);
                what << ' ';
                for (int shift = 24; shift >= 0; shift -= 8) what << static_cast<char>(static_cast<uint32_t>(id) >> shift);
            }
            p.lookStrength = 1.0;
            look = EngineTest::SaveLook();
        }
        const int W = 9 + below(300), H = 5 + below(200);
        const int tw = 4 + below(W), th = 2 + below(H);
        const uint32_t flags = kFinalOutput | (round % 2 ? kLinearFrames : 0u);
        const int64_t budget = std::array{kHeldBudget, kPartlyPagedBudget, kPagedBudget}[static_cast<size_t>(below(3))];
        Imaging::SetThreadCount(std::array{1, 3, 8}[static_cast<size_t>(round % 3)]);
        what << ' ' << W << " x " << H << " in " << tw << " x " << th << (flags & kLinearFrames ? ", linear" : ", display")
             << ", budget " << budget;
        FloatFrame source(W, H), whole(W, H), tiled(W, H);
        source.FillRamp();
        SetBandPixelBudget(budget);
        RenderWhole(look, source, whole, flags);
        const std::vector<float> given = source.samples;
        RenderInTiles(look, source, tiled, tw, th, [] {}, flags);
        EXPECT_EQ(std::memcmp(given.data(), source.samples.data(), given.size() * sizeof(float)), 0)
            << what.str() << ": the host's tiles are only read";
        int colourDiffers = 0, alphaDiffers = 0;
        for (size_t i = 0; i < tiled.samples.size(); ++i) {
            const float& expected = i % 4 == 3 ? source.samples[i] : whole.samples[i];
            if (std::memcmp(&tiled.samples[i], &expected, sizeof(float)) != 0) ++(i % 4 == 3 ? alphaDiffers : colourDiffers);
        }
        EXPECT_EQ(colourDiffers, 0) << what.str();
        EXPECT_EQ(alphaDiffers, 0) << what.str();
    }
}
