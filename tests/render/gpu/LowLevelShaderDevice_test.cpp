// The builder's programs on the card (Mesa): every one loads, and the conversions, log film and
// luma programs agree with the processor's kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "CpuRender/CpuIO.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "core/tools/PanalogDecodeTable.h"
#include "render/gpu/LowLevelShader.h"
#include "tests/support/DeviceTest.h"

namespace {

using namespace DeviceTest;

// 32 x 32 pixels: red runs from lo to hi (logarithmically when lo > 0), green and blue are red
// scaled, so the three channels meet different parts of a curve; alpha runs from 0 to 1.
PixelFn Sweep(float lo, float hi) {
    // t runs from 0 to 1 over the 1024 pixels in row order. With lo above 0 the value grows
    // geometrically, so the dark end gets as many samples as the bright; otherwise it is linear.
    // Blue is red times 1.3 capped at hi, so it flattens at the top.
    return [lo, hi](int x, int y) {
        const float t = static_cast<float>(y * 32 + x) / 1023.0f;
        const float v = lo > 0.0f ? lo * std::pow(hi / lo, t) : lo + (hi - lo) * t;
        return FloatPixelRGBA{v, v * 0.55f, std::min(v * 1.3f, hi), t};
    };
}

// The processor's answer: the kernel run over the same pixels.
struct OnProcessor : Image {
    // Fills the pixels from fn, then runs the kernel over this image in place, so the object holds
    // the processor's result for the same input the card gets.
    OnProcessor(const PixelFn& fn, const std::function<void(const KernelRegion&)>& kernel) : Image(fn) {
        kernel(InPlace(*this));
    }
};

// Colour channels within rel |expected| + abs; alpha either equal to the source's or, when
// compareAlpha, to the processor's.
::testing::AssertionResult Agree(const FloatBufferRGBA& card, const FloatBufferRGBA& cpu, const FloatBufferRGBA& source,
                                 double rel, double abs, bool compareAlpha = false) {
    // Every mismatch is counted, but only the first five are described, each with its source
    // value.
    int bad = 0;
    std::ostringstream out;
    for (int y = 0; y < card.height; ++y)
        for (int x = 0; x < card.width; ++x) {
            const float* c = &card.Row(y)[x].r;
            const float* p = &cpu.Row(y)[x].r;
            const float* s = &source.Row(y)[x].r;
            for (int k = 0; k < 4; ++k) {
                // The condition groups as (k < 3 || compareAlpha). Exact equality is tried first
                // so that matching infinities pass, since their difference is NaN and would fail
                // the tolerance. Otherwise alpha must equal the source exactly.
                const bool ok = k < 3 || compareAlpha
                                    ? c[k] == p[k] || std::fabs(c[k] - p[k]) <= rel * std::fabs(p[k]) + abs
                                    : c[k] == s[k];
                if (ok) continue;
                if (++bad <= 5)
                    out << "\n  (" << x << ", " << y << ") channel " << k << ": source " << s[k] << ", card " << c[k]
                        << ", expected " << (k < 3 || compareAlpha ? p[k] : s[k]);
            }
        }
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " values differ" << out.str();
}

::testing::AssertionResult RunOnCard(FloatDevice& d, const Body& body, const FloatBufferRGBA& source,
                                     FloatBufferRGBA& out, const PassSetup& setup = {}) {
    // Wraps the body into a whole program with Program and draws it once over source into out.
    return GpuHarness::RunProgram(d.gl, Program(body), source, out, setup);
}

// The test needs a display session, and it fails when the device did not pass its probe.
#define REQUIRE_CARD(d)            \
    GPU_REQUIRE_DISPLAY((d).session); \
    ASSERT_TRUE((d).usable) << "Mesa does not pass the probe as an ATI card"

// Carries the same settings as the emitter arguments, as floats, into the VideoEncoding that
// ToLinear and FromLinear take; the video-range flag becomes setup.
VideoEncoding Encoding(double gamma, double stretchBreak, double stretch, double boostAt, double boost, double roll,
                       bool srgb, bool itu) {
    VideoEncoding e;
    e.gamma = static_cast<float>(gamma);
    e.stretchBreak = static_cast<float>(stretchBreak);
    e.blackStretch = static_cast<float>(stretch);
    e.boostPoint = static_cast<float>(boostAt);
    e.whiteBoost = static_cast<float>(boost);
    e.highlightRoll = static_cast<float>(roll);
    e.srgb = srgb;
    e.setup = itu;
    return e;
}

struct Transfer {
    double gamma, stretchBreak, stretch, boostAt, boost, roll;
    bool srgb, itu;
};

// Each stage appears alone at least once (sRGB, plain gammas above and below 1, video range, black
// stretch, highlight roll, white boost), and the last case turns every stage on.
const Transfer kTransfers[] = {
    {2.2, 0, 0, 0, 0, 0, true, false},   {2.2, 0, 0, 0, 0, 0, false, false},  {0.45, 0, 0, 0, 0, 0, false, false},
    {2.2, 0, 0, 0, 0, 0, true, true},    {1.0, 0, 0, 0, 0, 0, false, true},   {2.2, 0.2, 0.5, 0, 0, 0, false, false},
    {2.2, 0, 0, 0, 0, 0.5, true, false}, {1.0, 0, 0, 0, 0, 1.0, false, false}, {2.2, 0, 0, 0.8, 0.5, 0, true, false},
    {2.4, 0.1, 0.3, 0.7, 0.4, 0.3, true, true},
};

}  // namespace

TEST(ProgramsOnCard, EveryEmittedProgramLoads) {
    GpuHarness::Device d;
    REQUIRE_CARD(d);
    const double matrix[16] = {0.9, 0.1, 0, 0, 0.05, 0.8, 0.1, 0, 0, 0.1, 1.2, 0, 0.01, -0.02, 0.03, 0};
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::string> programs;
    // Prologues and endings.
    for (const double scale : {1.0, 0.5})
        for (const bool fetch : {false, true})
            for (const bool saturate : {false, true})
                for (const int ending : {0, 1, 2, 3}) {
                    // Every scale, fetch and saturate combination is paired with each of four
                    // endings: no EndProgram flag, or exactly one of the three.
                    LowLevelShader s;
                    s.BeginProgram(0, 4, fetch, saturate, scale);
                    s.EndProgram(ending == 1, ending == 3, ending == 2);
                    programs.push_back(s.Text());
                }
    // Every generic emitter, with numbers at their extremes.
    for (const double v : {0.25, -3.0, inf, -inf, 1e300, std::nan("")}) {
        programs.push_back(Program([&](LowLevelShader& s) {
            s.EmitMov(2, 0);
            s.EmitLrpConst(0, 1, 2, v);
            s.EmitTex(4, 0, 0, "x");
            s.EmitTex(4, 0, 1, nullptr);
            s.EmitAdd(0, 1, 2);
            s.EmitAddVec(1, 0, v, 0.1, 0.2, 0.3);
            s.EmitSub(0, 1, 2, false);
            s.EmitSub(0, 1, 2, true);
            s.EmitAbs(3, 1);
            s.EmitMul(0, 0, 1);
            s.EmitMulScalar(0, 0, v);
            s.EmitMadVec(0, 1, 1, v, 3, 4, 2);
            s.EmitPowScalar(1, 0, v);
            s.EmitPowVec(0, 0, 2, 0.5, v, 2);
            s.EmitMatrix(0, 0, 1, matrix);
            s.EmitMatrix(1, 0, 1, matrix);
            s.EmitMulVec(0, 0, 1, v, 0.25, 1);
            s.EmitScreen(0, 0, 1, 2, false);
            s.EmitScreen(3, 0, 1, 2, true);
            s.EmitMax(v);
            s.EmitMin(v);
            s.EmitGammaClamped(v);
            s.EmitGamma(v);
            s.EmitCineonInput(v, 0.5, 0.6, v, v);
            s.EmitCineonOutput(v, 0.5, 0.6, v, v);
            s.EmitDot3(1, 0, v, 0.7152, 0.0722);
            s.EmitSaturationMix(0, 0, 1, v, 0.2126, 0.7152, v);
        }, 5));
    }
    for (const bool vertical : {false, true})
        for (const double radius : {0.0, 2.0, 5.5})
            programs.push_back(Program([&](LowLevelShader& s) { s.EmitMatteSoften(vertical, radius); }));
    for (int code = 0; code <= 4; ++code)
        programs.push_back(Program([&](LowLevelShader& s) { s.EmitChannelOrder(code); }));
    // Every stage combination of both transfers.
    for (int mask = 0; mask < 64; ++mask) {
        const auto on = [mask](int bit) { return (mask >> bit & 1) != 0; };
        programs.push_back(Program([&](LowLevelShader& s) {
            s.EmitInputTransfer(on(0) ? 2.2 : 1.0, 0.2, on(1) ? 0.5 : 0.0, 0.9, on(2) ? 0.5 : 0.0, on(3) ? 0.7 : 0.0,
                                on(4), on(5));
            s.EmitOutputTransfer(on(0) ? 2.2 : 1.0, 0.2, on(1) ? 0.5 : 0.0, on(3) ? 0.7 : 0.0, on(4), on(5));
        }));
    }
    for (const bool itu : {false, true})
        programs.push_back(Program([&](LowLevelShader& s) { s.EmitPanalogInput(itu); }));

    for (const std::string& program : programs) {
        ASSERT_TRUE(d.gl.LoadProgram(program.c_str(), static_cast<int32_t>(program.size())))
            << d.gl.NextErrorMessage() << "\n" << program;
        GLint position = 0;
        // This checks beyond LoadProgram's result: the error position is -1 when the program
        // string had no error.
        glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
        ASSERT_EQ(position, -1) << program;
        EXPECT_EQ(program.find("inf"), std::string::npos) << program;
        EXPECT_EQ(program.find("nan"), std::string::npos) << program;
    }
}

// Decoding is checked against ToLinear over codes 0 to 1.5, past the nominal top. Encoding is
// checked against FromLinear over linear light 0 to 64. Both use 1e-4 relative plus 1e-6.
TEST(ProgramsOnCard, TransfersAgreeWithTheProcessor) {
    FloatDevice d;
    REQUIRE_CARD(d);
    for (const Transfer& c : kTransfers) {
        const VideoEncoding e = Encoding(c.gamma, c.stretchBreak, c.stretch, c.boostAt, c.boost, c.roll, c.srgb, c.itu);
        SCOPED_TRACE(::testing::Message() << "gamma " << c.gamma << " stretch " << c.stretchBreak << "/" << c.stretch
                                          << " boost " << c.boostAt << "/" << c.boost << " roll " << c.roll << " srgb "
                                          << c.srgb << " itu " << c.itu);
        // Decoding: code values 0 to 1.5.
        const PixelFn codes = Sweep(0.0f, 1.5f);
        const Image encoded(codes);
        FloatBufferRGBA card;
        ASSERT_TRUE(RunOnCard(d, [&](LowLevelShader& s) {
            s.EmitInputTransfer(c.gamma, c.stretchBreak, c.stretch, c.boostAt, c.boost, c.roll, c.srgb, c.itu);
        }, encoded, card));
        EXPECT_TRUE(Agree(card, OnProcessor(codes, [&](const KernelRegion& r) { ToLinear(r, e); }), encoded, 1e-4, 1e-6));

        // Encoding: linear light from 0 to 64.
        const PixelFn light = Sweep(0.0f, 64.0f);
        const Image linear(light);
        ASSERT_TRUE(RunOnCard(d, [&](LowLevelShader& s) {
            s.EmitOutputTransfer(c.gamma, c.stretchBreak, c.stretch, c.roll, c.srgb, c.itu);
        }, linear, card));
        EXPECT_TRUE(Agree(card, OnProcessor(light, [&](const KernelRegion& r) { FromLinear(r, e); }), linear, 1e-4, 1e-6));
    }
}

// The output's single MAD and the input's SUB, MAX and MUL undo each other for values at or above
// 0, which is all the sweep holds.
TEST(ProgramsOnCard, VideoRangeExpandAfterCompressIsTheIdentity) {
    FloatDevice d;
    REQUIRE_CARD(d);
    const Image linear(Sweep(0.0f, 4.0f));
    FloatBufferRGBA card;
    ASSERT_TRUE(RunOnCard(d, [](LowLevelShader& s) {
        s.EmitOutputTransfer(1.0, 0, 0, 0, false, true);
        s.EmitInputTransfer(1.0, 0, 0, 0, 0, 0, false, true);
    }, linear, card));
    EXPECT_TRUE(Agree(card, linear, linear, 1e-6, 1e-7)) << "alpha untouched, colour within float rounding";
}

TEST(ProgramsOnCard, PowersAndLogarithmsOfZeroAndBelowAreDefined) {
    FloatDevice d;
    REQUIRE_CARD(d);
    const Image dark([](int x, int y) {
        // Red runs from -1 up to 0, green is +0 and blue -0, so every stage meets zero and
        // negative bases for its powers and logarithms.
        const float v = -1.0f + 1.0f * static_cast<float>(y * 32 + x) / 1023.0f;  // -1 .. 0
        return FloatPixelRGBA{v, 0.0f, -0.0f, 0.5f};
    });
    struct Case {
        const char* what;
        Body body;
        float expectAtZeroAndBelow;  // NaN: only finiteness is asked
        bool blackStays = true;
    };
    // The gamma stages clamp to 0 before the power, so their red must be exactly 0; the others
    // only need to stay finite. Cineon output does not map 0 to 0 because of its log floor, so its
    // green check is skipped.
    const Case cases[] = {
        {"output gamma", [](LowLevelShader& s) { s.EmitOutputTransfer(2.2, 0, 0, 0, false, false); }, 0.0f},
        {"gamma", [](LowLevelShader& s) { s.EmitGamma(2.2); }, 0.0f},
        {"output stretch", [](LowLevelShader& s) { s.EmitOutputTransfer(1.0, 0.2, 0.5, 0, false, false); }, NAN},
        {"roll-off", [](LowLevelShader& s) { s.EmitOutputTransfer(1.0, 0, 0, 1.0, false, false); }, NAN},
        {"sRGB", [](LowLevelShader& s) { s.EmitOutputTransfer(1.0, 0, 0, 0, true, false); }, NAN},
        {"Cineon output", [](LowLevelShader& s) { s.EmitCineonOutput(0.6, 0.6, 0.6, 445, 0.18); }, NAN, false},
    };
    for (const Case& c : cases) {
        FloatBufferRGBA card;
        ASSERT_TRUE(RunOnCard(d, c.body, dark, card)) << c.what;
        int undefined = 0, alphaChanged = 0, notExpected = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const FloatPixelRGBA p = card.Row(y)[x];
                undefined += !(std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b));
                alphaChanged += p.a != 0.5f;
                notExpected += !std::isnan(c.expectAtZeroAndBelow) && p.r != c.expectAtZeroAndBelow;
            }
        EXPECT_EQ(undefined, 0) << c.what;
        EXPECT_EQ(alphaChanged, 0) << c.what;
        EXPECT_EQ(notExpected, 0) << c.what;
        // Green is 0 in every pixel, so the last pixel's green shows whether black stays black.
        if (c.blackStays) {
            EXPECT_EQ(card.Row(31)[31].g, 0.0f) << c.what;
        }
    }
}

TEST(ProgramsOnCard, CineonAgreesWithTheProcessorAndAlphaStays) {
    FloatDevice d;
    REQUIRE_CARD(d);
    struct Case {
        double g[3], lad, gray;
    };
    // The third case sets the blue film gamma and the grey to 0, so the floors are compared with
    // the processor's as well.
    for (const Case& c : {Case{{0.49, 0.57, 0.60}, 445, 0.18}, Case{{0.6, 0.6, 0.6}, 95, 0.02}, Case{{1.2, 0.3, 0.0}, 600, 0.0}}) {
        SCOPED_TRACE(c.lad);
        CineonLog log;
        for (int k = 0; k < 3; ++k) log.filmGamma[k] = static_cast<float>(c.g[k]);
        log.lad = static_cast<float>(c.lad);
        log.middleGray = static_cast<float>(c.gray);

        const PixelFn codes = Sweep(0.0f, 1.5f);
        const Image code(codes);
        FloatBufferRGBA card;
        ASSERT_TRUE(RunOnCard(d, [&](LowLevelShader& s) { s.EmitCineonInput(c.g[0], c.g[1], c.g[2], c.lad, c.gray); }, code, card));
        EXPECT_TRUE(Agree(card, OnProcessor(codes, [&](const KernelRegion& r) { CineonInput(r, log); }), code, 1e-4, 1e-9));

        // This sweep starts at 1e-4 and grows geometrically, so the logarithm meets no zero and
        // dark values are sampled as densely as bright ones.
        const PixelFn light = Sweep(1e-4f, 64.0f);
        const Image linear(light);
        ASSERT_TRUE(RunOnCard(d, [&](LowLevelShader& s) { s.EmitCineonOutput(c.g[0], c.g[1], c.g[2], c.lad, c.gray); }, linear, card));
        EXPECT_TRUE(Agree(card, OnProcessor(light, [&](const KernelRegion& r) { CineonOutput(r, log); }), linear, 1e-4, 1e-6));
    }
}

TEST(ProgramsOnCard, PanalogReadsTheTableEntryTheProcessorReads) {
    FloatDevice d;
    REQUIRE_CARD(d);
    FloatBufferRGBA table;
    // One texel per entry, taken from every fourth float of PanalogDecodeTable, in a one-row
    // texture bound below to unit 2, where the emitter's lookups read.
    Fill(table, kPanalogEntryCount, 1, [](int x, int) {
        const float v = PanalogDecodeTable[static_cast<size_t>(x) * 4];
        return FloatPixelRGBA{v, v, v, v};
    });
    PassSetup setup;
    setup.textures.push_back({2, &table});
    for (const bool itu : {false, true}) {
        SCOPED_TRACE(itu);
        // Every texel centre once, then values beyond both ends.
        const PixelFn codes = [itu](int x, int y) {
            const int i = y * 32 + x;
            float v = (static_cast<float>(i) + 0.5f) / 1023.0f;
            if (i == 1023) v = 1.0f;
            if (i == 0) v = -0.25f;
            if (i == 1022) v = 1.75f;
            // With video range the codes are compressed the way the emitter's expansion undoes, so
            // the same entries are read with the flag on and off.
            if (itu) v = v * (219.0f / 255.0f) + 16.0f / 255.0f;
            return FloatPixelRGBA{v, v, v, 0.75f};
        };
        const Image code(codes);
        FloatBufferRGBA card;
        ASSERT_TRUE(RunOnCard(d, [&](LowLevelShader& s) { s.EmitPanalogInput(itu); }, code, card, setup));
        // Table reads must match exactly, with no tolerance.
        EXPECT_TRUE(Agree(card,
                          OnProcessor(codes, [&](const KernelRegion& r) {
                              PanalogInput(r, PanalogDecodeTable.data(), kPanalogEntryCount, itu);
                          }),
                          code, 0.0, 0.0));
        EXPECT_EQ(card.Row(31)[31].r, 6.0f) << "1.0 reads entry 1023";
        EXPECT_EQ(card.Row(0)[0].r, 0.0f) << "below 0 reads entry 0";
    }
}

TEST(ProgramsOnCard, SaturationMixAgreesWithTheProcessor) {
    FloatDevice d;
    REQUIRE_CARD(d);
    const PixelFn colours = [](int x, int y) {
        const float t = static_cast<float>(y * 32 + x) / 1023.0f;
        return FloatPixelRGBA{3.0f * t, std::fmod(7.0f * t, 1.3f), 1.0f - t, 0.2f + 0.8f * t};
    };
    const Image source(colours);
    // The amounts cover grey (0), unchanged (1) and values beyond 1. DP3 writes the luma to all
    // four components and LRP mixes all of them, so alpha changes; it is compared with the
    // processor's result, not the source.
    for (const double amount : {0.0, 0.5, 1.0, 2.0, 3.7}) {
        SCOPED_TRACE(amount);
        FloatBufferRGBA card;
        ASSERT_TRUE(RunOnCard(d, [&](LowLevelShader& s) { s.EmitSaturationMix(0, 0, 1, amount, 0.3, 0.59, 0.11); }, source, card));
        EXPECT_TRUE(Agree(card,
                          OnProcessor(colours, [&](const KernelRegion& r) { CpuRender::ASC_Sat(r, amount, 0.3, 0.59, 0.11); }),
                          source, 1e-4, 1e-6, true));
    }
}

// A small limit makes the output transfer end its pass before a stage; the passes, drawn in turn
// with each result as the next source, give what one program gives.
TEST(ProgramsOnCard, PassesSplitAtTheLimitAndGiveTheSameResult) {
    FloatDevice d;
    REQUIRE_CARD(d);
    const Image linear(Sweep(0.0f, 8.0f));
    const Body transfer = [](LowLevelShader& s) { s.EmitOutputTransfer(2.2, 0.2, 0.5, 0.6, true, true); };

    FloatBufferRGBA whole;
    ASSERT_TRUE(RunOnCard(d, transfer, linear, whole));

    LowLevelShader s;
    // A limit of 60 units forces splits. Before each stage the reserver gets that stage's units;
    // when they do not fit, it ends the current program, keeps its text and begins a fresh one
    // with the same prologue.
    s.SetNativeLimit(60);
    std::vector<std::string> passes;
    s.SetRoomReserver([&](int32_t units) {
        if (s.HasRoom(units)) return;
        s.EndProgram(false, false, false);
        passes.push_back(s.Text());
        s.Clear();
        s.BeginProgram(0, 4, true, false, 1.0);
    });
    s.BeginProgram(0, 4, true, false, 1.0);
    transfer(s);
    // The reserver only closes passes before a stage, so the last pass is ended and kept here.
    s.EndProgram(false, false, false);
    passes.push_back(s.Text());
    // 20 + 16 for the roll-off; 20 more would not stay below 55, nor 28 after the encoding.
    ASSERT_EQ(passes.size(), 3u);
    // The later passes start where the reservations fall, in the order roll, sRGB, stretch: the
    // second pass holds the sRGB encoding and the third the black stretch's reciprocals.
    EXPECT_NE(passes[1].find("MOV t2, 0.41667;"), std::string::npos);
    EXPECT_NE(passes[2].find("RCP t1.x"), std::string::npos);

    Image first(Sweep(0.0f, 8.0f));
    FloatBufferRGBA second, third;
    // The passes alternate between second and third, and the first pass reads the untouched sweep.
    // After the loop, in points at the last result.
    FloatBufferRGBA* in = &first;
    FloatBufferRGBA* out = &second;
    for (const std::string& pass : passes) {
        ASSERT_TRUE(GpuHarness::RunProgram(d.gl, pass, *in, *out));
        in = out;
        out = out == &second ? &third : &second;
    }
    // Splitting must change no value beyond float rounding, and alpha must come through all three
    // passes unchanged.
    EXPECT_TRUE(Agree(*in, whole, linear, 1e-6, 1e-7));
}

// One opaque texel in a clear matte spreads along the chosen axis only, by the printed weights.
TEST(ProgramsOnCard, MatteSoftenSpreadsAlongOneAxis) {
    FloatDevice d;
    REQUIRE_CARD(d);
    // The colour is constant and only the centre texel's alpha is 1, so the output alpha at each
    // tap is that tap's normalised weight.
    const Image dot([](int x, int y) { return FloatPixelRGBA{0.5f, 0.25f, 0.125f, x == 16 && y == 16 ? 1.0f : 0.0f}; });
    // At radius 2 the weights are 1 at the centre, 2^-2 at distance 1, 2^-8 at distance 2 and none
    // at 3; dividing by their sum normalises them.
    const double sum = 1.0 + 2.0 * (std::exp2(-2.0) + std::exp2(-8.0));
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        FloatBufferRGBA card;
        ASSERT_TRUE(RunOnCard(d, [&](LowLevelShader& s) { s.EmitMatteSoften(vertical, 2.0); }, dot, card));
        for (int i = -3; i <= 3; ++i) {
            const int x = vertical ? 16 : 16 + i, y = vertical ? 16 + i : 16;
            const double w = i == 0 ? 1.0 : std::abs(i) == 1 ? std::exp2(-2.0) : std::abs(i) == 2 ? std::exp2(-8.0) : 0.0;
            EXPECT_NEAR(card.Row(y)[x].a, w / sum, 1e-5) << i;
            EXPECT_EQ(card.Row(vertical ? 16 : 16 + i)[vertical ? 16 + i : 16].a, i == 0 ? card.Row(16)[16].a : 0.0f)
                << "nothing across the axis";
            EXPECT_EQ(card.Row(y)[x].r, 0.5f) << "colour stays";
        }
    }
}
