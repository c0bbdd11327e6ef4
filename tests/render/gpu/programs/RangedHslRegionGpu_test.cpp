// The ranged HSL, intermediate and swing-tilt tools on the card: every program loads on Mesa and
// renders what the tool's processor render gives over a real photograph, within the tolerance each
// test states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "CpuRender/HslColor.h"
#include "CpuRender/HslRangeTable.h"
#include "core/tools/ToolCatalogue.h"
#include "platform/ExceptionInfo.h"
#include "render/gpu/programs/ToolProgramCommon.h"
#include "tests/support/GpuCompare.h"
#include "tests/support/GpuTestTools.h"
#include "tests/support/PhotoOnCard.h"

namespace {

// Set while a test wants the hue-range table's allocation to fail.
bool failTableAllocation = false;

}  // namespace

// The table is the one block of exactly 262144 floats this program asks for without throwing.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failTableAllocation && size == sizeof(float) * HslRangeTable::kFloats) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using GpuHarness::ChannelDifference;
using Values = std::vector<std::pair<int, double>>;

constexpr double kTolerance = 1e-3;

std::unique_ptr<PipelineScope::ToolBase> Make(ToolId id, const Values& values, uint32_t flags = 0) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(id));
    if (!tool) return tool;
    for (const auto& [index, value] : values) tool->values[static_cast<size_t>(index)] = value;
    tool->thumbnailFlags = flags;
    return tool;
}

std::string Name(const char* id, const Values& values) {
    std::string name = id;
    for (const auto& [index, value] : values) name += " [" + std::to_string(index) + "]=" + std::to_string(value);
    return name;
}

bool AnyNaN(const FloatBufferRGBA& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::isnan((&image.Row(y)[x].r)[c])) return true;
    return false;
}

// Per pixel colour channels, with the pixel's coordinates.
void ForEachChannel(const FloatBufferRGBA& a, const FloatBufferRGBA& b,
                    const std::function<void(int x, int y, float va, float vb)>& visit) {
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            for (int c = 0; c < 3; ++c) visit(x, y, (&a.Row(y)[x].r)[c], (&b.Row(y)[x].r)[c]);
}

// A chain of tools owned together.
using Chain = GpuHarness::OwnedChain;

class OnCard : public GpuHarness::PhotoOnCard {
protected:
    void TearDown() override { failTableAllocation = false; }

    // One tool built twice (a hook may change its tool) and rendered on both.
    ::testing::AssertionResult Render(ToolId id, const Values& values, const FloatBufferRGBA& picture,
                                      FloatBufferRGBA& onProcessor, FloatBufferRGBA& onCard) {
        const auto cpu = Make(id, values), gpu = Make(id, values);
        if (!cpu || !gpu) return ::testing::AssertionFailure() << "no tool";
        if (auto r = GpuHarness::RenderOnProcessor(card_.pipeline, {cpu.get()}, picture, onProcessor); !r) return r;
        return GpuHarness::RenderOnCard(card_.pipeline, {gpu.get()}, picture, onCard);
    }
};

// ---- Ranged HSL: values 3..10 hue, 11..18 saturation, 19..26 lightness of the bands red, orange,
// yellow, green, cyan, blue, purple, magenta; 0 the master hue; all in percent.

// The largest colour difference.
struct RangedDifference {
    float largest = 0.0f;
};

RangedDifference CompareRanged(const FloatBufferRGBA& picture, const FloatBufferRGBA& onProcessor,
                               const FloatBufferRGBA& onCard) {
    RangedDifference d;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const float e = std::fabs((&onProcessor.Row(y)[x].r)[c] - (&onCard.Row(y)[x].r)[c]);
                d.largest = std::isnan(e) ? e : std::max(d.largest, e);
            }
        }
    return d;
}

TEST_F(OnCard, RangedHslEqualsProcessorRender) {
    // Both renders read the hue on the table's 1/8192 steps; where the card's hue of a pixel falls
    // across a step boundary from the processor's it reads the neighbouring step, 1/8192 of a turn
    // away, which moves a channel by at most 6/8192 of the pixel's chroma (7e-4): within 1e-3. The
    // card takes a pure red's hue as a full turn, the processor as 0: the two ends of the table,
    // one step apart as well.
    const std::vector<Values> cases = {
        {},
        {{3, 40.0}, {5, -60.0}, {8, 80.0}},                   // hue shifts
        {{0, 15.0}},                                           // master hue only
        {{0, -230.0}, {6, 30.0}},                              // whole turns of master hue change nothing
        {{4, 250.0}, {9, -400.0}},                             // beyond +-100 % acts as +-100 %
        {{11, 80.0}, {12, -50.0}, {14, 150.0}, {16, -200.0}},  // saturation
        {{19, 50.0}, {21, -40.0}, {23, 70.0}, {25, -90.0}},    // lightness
        {{3, 30.0}, {7, -45.0}, {13, 60.0}, {18, -30.0}},      // hue and saturation
        {{4, -25.0}, {10, 50.0}, {20, 40.0}, {22, -60.0}},     // hue and lightness
    };
    for (const Values& values : cases) {
        SCOPED_TRACE(Name("rhsl", values));
        FloatBufferRGBA onProcessor, onCard;
        ASSERT_TRUE(Render('rhsl', values, photo_, onProcessor, onCard));
        EXPECT_FALSE(AnyNaN(onCard));
        const RangedDifference d = CompareRanged(photo_, onProcessor, onCard);
        EXPECT_LE(d.largest, kTolerance);
    }
}

// Saturation and lightness together differ by design: the card's program scales the lightness
// before the saturation blend, about the luma taken before that scaling; the processor blends first.
// The program must still load and draw a picture.
TEST_F(OnCard, RangedHslWithSaturationAndLightnessDraws) {
    const auto tool = Make('rhsl', {{11, 60.0}, {14, -40.0}, {19, 50.0}, {22, -30.0}});
    FloatBufferRGBA onCard;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {tool.get()}, photo_, onCard));
    EXPECT_FALSE(AnyNaN(onCard));
    EXPECT_GT(GpuHarness::Difference(photo_, onCard).Max(), 0.01);
}

// A saturation above 100 % pushes the weakest channel of a strong colour below 0; its inverse gamma
// would be NaN on the card unless the channel is clamped first, as the processor does.
TEST_F(OnCard, RangedHslSaturationBeyondTheGamutIsClampedNotNaN) {
    FloatBufferRGBA colours;
    ASSERT_TRUE(colours.AllocatePixels(32, 8, false));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            // Strong colours round the hue circle, off the table's row ends, half of them above 1;
            // no pure reds.
            const float h = (x + 0.37f) / 32.0f, k = y < 4 ? 1.0f : 2.5f;
            const float r = std::fabs(h * 6.0f - 3.0f) - 1.0f, g = 2.0f - std::fabs(h * 6.0f - 2.0f),
                        b = 2.0f - std::fabs(h * 6.0f - 4.0f);
            colours.Row(y)[x] = {k * std::clamp(r, 0.05f, 1.0f), k * std::clamp(g, 0.05f, 1.0f),
                                 k * std::clamp(b, 0.05f, 1.0f), 1.0f};
        }
    Values all;
    for (int band = 0; band < 8; ++band) all.push_back({11 + band, 100.0 + 20.0 * band});
    FloatBufferRGBA onProcessor, onCard;
    ASSERT_TRUE(Render('rhsl', all, colours, onProcessor, onCard));
    EXPECT_FALSE(AnyNaN(onCard));
    const RangedDifference d = CompareRanged(colours, onProcessor, onCard);
    EXPECT_LE(d.largest, kTolerance);
    int clamped = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            const FloatPixelRGBA& p = onCard.Row(y)[x];
            clamped += p.r == 0.0f || p.g == 0.0f || p.b == 0.0f;
        }
    EXPECT_GT(clamped, 0) << "some channel was pushed below 0";
}

// All values 0: the picture comes back, and the table's hue map is the identity.
TEST_F(OnCard, RangedHslAtZeroIsTheIdentity) {
    const auto tool = Make('rhsl', {});
    FloatBufferRGBA onCard;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {tool.get()}, photo_, onCard));
    const ChannelDifference d = GpuHarness::Difference(photo_, onCard);
    for (int ch = 0; ch < 3; ++ch) EXPECT_LE(d.channel[ch], 1e-6) << d;
    const float* t = HslRangeTable::Data();
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < HslRangeTable::kSteps; i += 97) {
        EXPECT_FLOAT_EQ(t[i * 4 + 2], i / 8192.0f);
        EXPECT_EQ(t[(8192 + i) * 4 + 2], 0.0f);
        EXPECT_EQ(t[(2 * 8192 + i) * 4 + 2], 0.0f);
    }
}

// Without memory for its table the hook fails the render with the resource error before it draws
// anything; once memory is there again the next render builds the table and succeeds.
TEST_F(OnCard, RangedHslWithoutItsTableFailsTheRender) {
    HslRangeTable::Release();
    failTableAllocation = true;
    EXPECT_EQ(HslRangeTable::Build(), nullptr);
    const auto tool = Make('rhsl', {{11, 50.0}});
    FloatBufferRGBA onCard;
    try {
        (void)GpuHarness::RenderOnCard(card_.pipeline, {tool.get()}, photo_, onCard);
        ADD_FAILURE() << "the render did not fail";
    } catch (const App::ExceptionInfo& e) {
        EXPECT_EQ(e.code, App::ExceptionInfo::kResource);
        EXPECT_NE(e.message.find("hue-range table"), std::string::npos) << e.message;
    }
    EXPECT_EQ(HslRangeTable::Data(), nullptr);
    failTableAllocation = false;
    FloatBufferRGBA onProcessor;
    ASSERT_TRUE(Render('rhsl', {{11, 50.0}}, photo_, onProcessor, onCard));
    EXPECT_LE(CompareRanged(photo_, onProcessor, onCard).largest, kTolerance);
}

// ---- Intermediate: value 0 target, 1 function (0 store, 1 blend, 2 masked blend), 2 amount.

// Store, a gain that changes the picture, then a blend of the stored image back in.
Chain StoreGainBlend(double storeTarget, double blendTarget, double amount, double function = 1.0) {
    Chain c;
    c.tools.push_back(Make('intr', {{0, storeTarget}, {1, 0.0}}));
    c.tools.push_back(std::make_unique<GpuTestTools::GainTool>(0.5, 1.5, 0.25));
    c.tools.push_back(Make('intr', {{0, blendTarget}, {1, function}, {2, amount}}));
    return c;
}

// The picture through StoreGainBlend's gain.
void Gained(const FloatBufferRGBA& picture, FloatBufferRGBA& out) {
    ASSERT_TRUE(out.AllocatePixels(picture.width, picture.height, false));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const FloatPixelRGBA& p = picture.Row(y)[x];
            out.Row(y)[x] = {p.r * 0.5f, p.g * 1.5f, p.b * 0.25f, p.a};
        }
}

TEST_F(OnCard, IntermediateStoreAndBlend) {
    FloatBufferRGBA gained;
    Gained(photo_, gained);
    struct Case {
        const char* name;
        double storeTarget, blendTarget, amount;
        const FloatBufferRGBA* expected;  // null: the processor's render
    };
    // The amount weighs the current image: 0 gives the stored image back, 1 keeps the current one.
    const Case cases[] = {
        {"slot 9 at amount 0", 1.0, 1.0, 0.0, &photo_},
        {"slot 7 at amount 0", 2.0, 2.0, 0.0, &photo_},
        {"target 1.4 stores as 1", 1.4, 1.0, 0.0, &photo_},
        {"target 1.4 blends as 1", 1.0, 1.4, 0.0, &photo_},
        {"amount 1", 1.0, 1.0, 1.0, &gained},
        {"amount above 1 acts as 1", 2.0, 2.0, 1.7, &gained},
        {"amount 0.3", 1.0, 1.0, 0.3, nullptr},
        {"amount 0.6 on slot 7", 2.0, 2.0, 0.6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chain onCpu = StoreGainBlend(c.storeTarget, c.blendTarget, c.amount);
        const Chain onGpu = StoreGainBlend(c.storeTarget, c.blendTarget, c.amount);
        FloatBufferRGBA onCard, onProcessor;
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, onGpu.Pointers(), photo_, onCard));
        if (!c.expected) {
            ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, onCpu.Pointers(), photo_, onProcessor));
        }
        const ChannelDifference d = GpuHarness::Difference(c.expected ? *c.expected : onProcessor, onCard);
        for (int ch = 0; ch < 3; ++ch) EXPECT_LE(d.channel[ch], kTolerance) << d;
    }
}

// A store leaves the current image as it is; target 0 blends with the render's source image, as
// the processor does with the frame's loaded image.
TEST_F(OnCard, IntermediateStoreKeepsTheImageAndTargetZeroBlendsTheSource) {
    Chain store, plain;
    store.tools.push_back(std::make_unique<GpuTestTools::GainTool>(0.8, 1.1, 0.6));
    store.tools.push_back(Make('intr', {{0, 1.0}, {1, 0.0}}));
    plain.tools.push_back(std::make_unique<GpuTestTools::GainTool>(0.8, 1.1, 0.6));
    FloatBufferRGBA withStore, without;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, store.Pointers(), photo_, withStore));
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, plain.Pointers(), photo_, without));
    EXPECT_LE(GpuHarness::Difference(withStore, without).Max(), 1e-6);

    for (double amount : {0.0, 0.45}) {
        SCOPED_TRACE(testing::Message() << "amount " << amount);
        Chain cpu, gpu;
        for (Chain* c : {&cpu, &gpu}) {
            c->tools.push_back(std::make_unique<GpuTestTools::GainTool>(0.8, 1.1, 0.6));
            c->tools.push_back(Make('intr', {{0, 0.0}, {1, 1.0}, {2, amount}}));
        }
        FloatBufferRGBA onProcessor, onCard;
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, cpu.Pointers(), photo_, onProcessor));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, gpu.Pointers(), photo_, onCard));
        const ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
        for (int ch = 0; ch < 3; ++ch) EXPECT_LE(d.channel[ch], kTolerance) << d;
    }
}

// A store into target 0 does nothing, as on the processor: the source stays the picture every render
// starts from (overwriting it would grade it again in the next render), and a later blend of the
// source reads it with its own channel order and gain.
TEST_F(OnCard, IntermediateStoreIntoTargetZeroLeavesTheSource) {
    Pipeline& p = card_.pipeline;
    p.sourceChannelOrder = 2;
    p.sourceGain = 0.5;
    const Chain chain = StoreGainBlend(0.0, 0.0, 0.0);
    FloatBufferRGBA onCard;
    ASSERT_TRUE(GpuHarness::RenderOnCard(p, chain.Pointers(), photo_, onCard));
    EXPECT_EQ(p.sourceChannelOrder, 2);
    EXPECT_EQ(p.sourceGain, 0.5);
    FloatBufferRGBA source;
    ASSERT_TRUE(source.AllocatePixels(photo_.width, photo_.height, false));
    for (int y = 0; y < photo_.height; ++y)
        for (int x = 0; x < photo_.width; ++x) {
            const FloatPixelRGBA& s = photo_.Row(y)[x];
            source.Row(y)[x] = {s.b * 0.5f, s.g * 0.5f, s.r * 0.5f, s.a * 0.5f};
        }
    const ChannelDifference d = GpuHarness::Difference(source, onCard);
    for (int ch = 0; ch < 3; ++ch) EXPECT_LE(d.channel[ch], kTolerance) << d;
}

// Function 3 (or any other), a target outside 0..2 and a blend with nothing stored write nothing.
TEST_F(OnCard, IntermediateFunctionsThatDoNothing) {
    Pipeline& p = card_.pipeline;
    for (const Values& values : {Values{{0, 1.0}, {1, 3.0}, {2, 0.5}}, Values{{0, 3.0}, {1, 1.0}, {2, 0.5}},
                                 Values{{0, -1.0}, {1, 0.0}}, Values{{0, 2.0}, {1, 1.0}, {2, 0.5}}}) {
        SCOPED_TRACE(Name("intr", values));
        const auto tool = Make('intr', values);
        p.ProgramBuilder()->Clear();
        p.BeginProgram(true);
        const std::string before = p.ProgramBuilder()->Text();
        tool->BuildGpuProgram(p);
        EXPECT_EQ(p.ProgramBuilder()->Text(), before);
        p.ProgramBuilder()->Clear();
    }
}

// Writes the luma of the image as a weight into t1, as the mask tools leave theirs.
struct LumaWeightTool : PipelineScope::ToolBase {
    LumaWeightTool() : ToolBase('test', 1, 0) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override {
        ToolProgram::WriteInOpenProgram(p, [](LowLevelShader& s) { s.EmitDot3(1, 0, 0.2126, 0.7152, 0.0722); });
    }
    void RenderCpu(Pipeline&, CpuContext&) override {}
};

// The masked blend mixes the current image with the stored one by the weight a tool left in t1;
// its amount 1 shows that weight as grey.
TEST_F(OnCard, IntermediateMaskedBlendMixesByTheWeightInT1) {
    auto chain = [](double amount) {
        Chain c = StoreGainBlend(1.0, 1.0, amount, 2.0);
        c.tools.insert(c.tools.begin() + 2, std::make_unique<LumaWeightTool>());
        return c;
    };
    FloatBufferRGBA gained;
    Gained(photo_, gained);
    FloatBufferRGBA mixed, shown;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, chain(0.0).Pointers(), photo_, mixed));
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, chain(1.0).Pointers(), photo_, shown));
    float worstMix = 0.0f, worstShown = 0.0f;
    for (int y = 0; y < photo_.height; ++y)
        for (int x = 0; x < photo_.width; ++x) {
            const FloatPixelRGBA &g = gained.Row(y)[x], &s = photo_.Row(y)[x];
            const float w = 0.2126f * g.r + 0.7152f * g.g + 0.0722f * g.b;
            for (int c = 0; c < 3; ++c) {
                const float want = w * (&g.r)[c] + (1.0f - w) * (&s.r)[c];
                worstMix = std::max(worstMix, std::fabs((&mixed.Row(y)[x].r)[c] - want));
                worstShown = std::max(worstShown, std::fabs((&shown.Row(y)[x].r)[c] - w));
            }
        }
    EXPECT_LE(worstMix, kTolerance);
    EXPECT_LE(worstShown, kTolerance);
}

// ---- Swing tilt: value 0 blur size, 1 steps, 2..5 X1, Y1, X2, Y2, 6 centre (all percent).

// The tilt weight of pixel (x, y) for the ramps a -> a2 and b -> b2 (pixels weighed at their
// corner, as the processor does).
double TiltWeight(double x, double y, const double a[4], const double b[4], double aspect) {
    auto ramp = [&](const double r[4]) {
        const double u = (r[2] - r[0]) * aspect, v = r[3] - r[1], l = std::sqrt(u * u + v * v);
        return l == 0.0 ? 0.0 : ((x - r[0]) * aspect * u + (y - r[1]) * v) / (l * l);
    };
    return std::clamp(std::max(ramp(a), ramp(b)), 0.0, 1.0);
}

// The Pipeline's blur reads beyond the image in its outer rows and columns, where the targets still
// hold earlier passes: there two blurs of one picture may differ.
constexpr int kBlurEdge = 4;

const std::vector<Values>& TiltCases() {
    static const std::vector<Values> cases = {
        {{0, 3.0}, {1, 1.0}, {2, 0.0}, {3, -30.0}, {4, 0.0}, {5, 30.0}},
        {{0, 4.0}, {1, 3.0}, {2, -10.0}, {3, -35.0}, {4, 10.0}, {5, 25.0}, {6, 20.0}},
        {{0, 2.0}, {1, 4.0}, {2, -40.0}, {3, 0.0}, {4, 40.0}, {5, 0.0}, {6, -100.0}},
        {{0, 1.5}, {1, 0.0}, {2, 20.0}, {3, -40.0}, {4, -20.0}, {5, 40.0}, {6, 100.0}},
    };
    return cases;
}

// Step i blurs the picture by 2^((i + 1) L / n) q percent of the width (q = min(1, size / n),
// L = log2(size / q)) and takes it in by the weight of its ring out from the focus line, over the
// result of the steps before. Built here from the card's own blurs of the picture, the result is
// the card's within 1e-3: the blur is the Pipeline's, the radii, weights and accumulation the hook's.
TEST_F(OnCard, SwingTiltAccumulatesItsBlursByTheRingWeights) {
    const double w = photo_.width, h = photo_.height;
    for (const Values& values : TiltCases()) {
        SCOPED_TRACE(Name("film", values));
        double v[7] = {};
        for (const auto& [index, value] : values) v[index] = value;
        const auto tool = Make('film', values);
        FloatBufferRGBA onCard;
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {tool.get()}, photo_, onCard));

        const int n = std::max(1, static_cast<int>(v[1]));
        const double q = std::min(1.0, v[0] / n), l = std::log2(v[0] / q);
        const double p1x = (v[2] / 100 + 0.5) * w, p1y = (v[3] / 100 + 0.5) * h;
        const double p2x = (v[4] / 100 + 0.5) * w, p2y = (v[5] / 100 + 0.5) * h;
        const double c = std::clamp((v[6] + 100) / 200, 0.001, 0.999);
        const double mx = p1x + c * (p2x - p1x), my = p1y + c * (p2y - p1y);
        FloatBufferRGBA expected;
        ASSERT_TRUE(expected.AllocatePixels(photo_.width, photo_.height, false));
        for (int y = 0; y < photo_.height; ++y) std::copy_n(photo_.Row(y), photo_.width, expected.Row(y));
        for (int i = 0; i < n; ++i) {
            GpuTestTools::BlurTool blur(std::exp2((i + 1) * l / n) * q / 100.0);
            FloatBufferRGBA blurred;
            ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {&blur}, photo_, blurred));
            const double a[4] = {mx + i * (p1x - mx) / n, my + i * (p1y - my) / n, mx + (i + 1) * (p1x - mx) / n,
                                 my + (i + 1) * (p1y - my) / n};
            const double b[4] = {mx + i * (p2x - mx) / n, my + i * (p2y - my) / n, mx + (i + 1) * (p2x - mx) / n,
                                 my + (i + 1) * (p2y - my) / n};
            for (int y = 0; y < photo_.height; ++y)
                for (int x = 0; x < photo_.width; ++x) {
                    const float k = static_cast<float>(TiltWeight(x, y, a, b, 1.0));
                    FloatPixelRGBA& e = expected.Row(y)[x];
                    const FloatPixelRGBA& s = blurred.Row(y)[x];
                    e = {e.r + k * (s.r - e.r), e.g + k * (s.g - e.g), e.b + k * (s.b - e.b), e.a};
                }
        }
        float worst = 0.0f;
        int wx = 0, wy = 0;
        ForEachChannel(expected, onCard, [&](int x, int y, float e, float g) {
            if (x < kBlurEdge || y < kBlurEdge || x >= photo_.width - kBlurEdge || y >= photo_.height - kBlurEdge) return;
            if (std::fabs(e - g) > worst) worst = std::fabs(e - g), wx = x, wy = y;
        });
        EXPECT_LE(worst, kTolerance) << "at " << wx << ", " << wy;
        EXPECT_GT(GpuHarness::Difference(photo_, onCard).Max(), 0.05) << "the card blurs";
    }
}

TEST_F(OnCard, SwingTiltEqualsProcessorRender) {
    // The two renders blur alike in kind but not in radius: both use 3, 5 or 7 binomial taps for
    // small radii, but the card picks the count from 1.5 r W + 0.5 and the processor from its own
    // table of sigmas, so at a given radius one may use a count one step larger (at r = 0.03 of a
    // 256-pixel width the card takes 7 taps, the processor 5). A step's difference reaches 0.15 at
    // single pixels on the rocket's edges. So single pixels may differ by 0.2, and the mean
    // difference must stay below half the processor's own change of the picture: the card blurs the
    // same places about as much. The frame's edge is left out (kBlurEdge). The radii, weights and
    // accumulation are held to 1e-3 by the test above.
    for (const Values& values : TiltCases()) {
        SCOPED_TRACE(Name("film", values));
        FloatBufferRGBA onProcessor, onCard;
        ASSERT_TRUE(Render('film', values, photo_, onProcessor, onCard));
        EXPECT_FALSE(AnyNaN(onCard));
        auto inside = [&](int x, int y) {
            return x >= kBlurEdge && y >= kBlurEdge && x < photo_.width - kBlurEdge && y < photo_.height - kBlurEdge;
        };
        float worst = 0.0f;
        double difference = 0.0, change = 0.0;
        ForEachChannel(onProcessor, onCard, [&](int x, int y, float a, float b) {
            if (!inside(x, y)) return;
            worst = std::max(worst, std::fabs(a - b));
            difference += std::fabs(a - b);
        });
        ForEachChannel(photo_, onProcessor, [&](int x, int y, float a, float b) {
            if (inside(x, y)) change += std::fabs(a - b);
        });
        EXPECT_LE(worst, 0.2);
        EXPECT_LE(difference, 0.5 * change);
        EXPECT_GT(change, 0.0);
    }
}

// Sharp on the focus line (row h / 2 of the first case, where both renders weigh 0); settings that
// blur nothing leave the picture; quality 0 is one step.
TEST_F(OnCard, SwingTiltFocusLineAndSettingsThatBlurNothing) {
    const Values first = TiltCases()[0];
    FloatBufferRGBA onCard, onProcessor;
    ASSERT_TRUE(Render('film', first, photo_, onProcessor, onCard));
    const int line = photo_.height / 2;
    float worst = 0.0f;
    ForEachChannel(photo_, onCard, [&](int, int y, float a, float b) {
        if (y == line) worst = std::max(worst, std::fabs(a - b));
    });
    EXPECT_LE(worst, 1e-6);

    Values zeroQuality = first;
    zeroQuality[1].second = 0.0;
    FloatBufferRGBA zero;
    const auto tool = Make('film', zeroQuality);
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {tool.get()}, photo_, zero));
    worst = 0.0f;
    ForEachChannel(onCard, zero, [&](int x, int y, float a, float b) {
        if (x >= kBlurEdge && y >= kBlurEdge && x < photo_.width - kBlurEdge && y < photo_.height - kBlurEdge)
            worst = std::max(worst, std::fabs(a - b));
    });
    EXPECT_LE(worst, 1e-6) << "quality 0 acts as 1";

    for (const Values& values : {Values{{0, 0.0}, {1, 3.0}, {3, -30.0}, {5, 30.0}},
                                 Values{{0, -2.0}, {1, 3.0}, {3, -30.0}, {5, 30.0}},
                                 Values{{0, 3.0}, {1, 3.0}, {2, 10.0}, {3, 10.0}, {4, 10.0}, {5, 10.0}}}) {
        SCOPED_TRACE(Name("film", values));
        const auto none = Make('film', values);
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {none.get()}, photo_, onCard));
        EXPECT_LE(GpuHarness::Difference(photo_, onCard).Max(), 1e-6);
    }
}

// The icon shows the ramps from the focus line out to both points as a red tint, as the processor's
// icon render does, with the vertical positions mirrored on frames stored bottom row first.
TEST_F(OnCard, SwingTiltIconTintsTheRampsRed) {
    const Values values = {{0, 3.0}, {1, 2.0}, {2, -10.0}, {3, -30.0}, {4, 10.0}, {5, 20.0}, {6, -20.0}};
    FloatBufferRGBA upright;
    for (int flip : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "rows ascending " << flip);
        card_.pipeline.rowsAscending = flip;
        const auto cpu = Make('film', values, 1), gpu = Make('film', values, 1);
        FloatBufferRGBA onProcessor, onCard;
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, {cpu.get()}, photo_, onProcessor));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {gpu.get()}, photo_, onCard));
        const ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
        for (int ch = 0; ch < 3; ++ch) EXPECT_LE(d.channel[ch], kTolerance) << d;
        EXPECT_GT(GpuHarness::Difference(photo_, onCard).Max(), 0.3) << "tinted";
        if (flip == 0) {
            ASSERT_TRUE(upright.AllocatePixels(onCard.width, onCard.height, false));
            for (int y = 0; y < onCard.height; ++y) std::copy_n(onCard.Row(y), onCard.width, upright.Row(y));
        } else {
            EXPECT_GT(GpuHarness::Difference(upright, onCard).Max(), 0.3) << "mirrored";
        }
    }
    card_.pipeline.rowsAscending = 0;
}

}  // namespace

