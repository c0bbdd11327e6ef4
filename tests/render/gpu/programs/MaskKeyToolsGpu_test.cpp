// The mask, key and edge-softness tools on the card: every program loads on Mesa and gives what the
// tool's processor render gives over a real photograph, where both renderers do the same maths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CpuRender/CpuMask.h"
#include "CpuRender/HslColor.h"
#include "core/tools/edgs_EdgeSoftness.h"
#include "core/tools/intr_Intermediate.h"
#include "core/tools/keyr_Keyer.h"
#include "core/tools/mask_Mask.h"
#include "core/tools/msk2_Mask2.h"
#include "core/tools/powk_PowerKey.h"
#include "render/gpu/GLExtensions.h"
#include "tests/support/GpuCompare.h"
#include "tests/support/GpuTestTools.h"
#include "tests/support/Photographs.h"

namespace {

using GpuHarness::ChannelDifference;
using Values = std::vector<std::pair<int, double>>;

constexpr float kTolerance = 1e-3f;

void Photo(FloatBufferRGBA& picture) { ASSERT_TRUE(Photographs::Load("rocket_crop.ppm", picture)); }

template <class Tool>
void Set(Tool& tool, const Values& values) {
    for (const auto& [index, value] : values) tool.values[static_cast<size_t>(index)] = value;
}

// A mask tool's weight as the picture. On the card the hook's weight (t1) is moved into the colour;
// on the processor the tool renders with its weight type (1), which writes the weight into every
// channel.
template <class Tool>
struct WeightOf : PipelineScope::ToolBase {
    Tool mask;
    explicit WeightOf(const Values& values) : ToolBase(Tool::kId, 0, 0) {
        Set(mask, values);
        mask.values[1] = 1.0;
    }
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override {
        p.BeginProgram(true);
        p.FlushLinearOp();
        mask.BuildGpuProgram(p);
        p.ProgramBuilder()->Append("MOV t0, t1;\n", 2);
    }
    void RenderCpu(Pipeline& p, CpuContext& c) override { mask.RenderCpu(p, c); }
};

// The intermediate tool with its target (0 the source, 1 and 2 the stored images), function (0 store,
// 1 blend) and amount.
struct IntermediateTool : Algorithm::Intermediate {
    IntermediateTool(double target, double function, double amount = 0.0) { values = {target, function, amount}; }
};

// The program text the tool leaves open, recorded after its hook.
struct Recorded : PipelineScope::ToolBase {
    PipelineScope::ToolBase& tool;
    std::string text;
    explicit Recorded(PipelineScope::ToolBase& t) : ToolBase(t.toolId, 0, 0), tool(t) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override {
        tool.BuildGpuProgram(p);
        text = p.ProgramBuilder()->Text();
    }
    void RenderCpu(Pipeline& p, CpuContext& c) override { tool.RenderCpu(p, c); }
};

// The channels of a difference image compared: colour alone, or alpha too.
float Largest(const ChannelDifference& d, bool withAlpha) {
    const float colour = std::max({d.channel[0], d.channel[1], d.channel[2]});
    return withAlpha ? std::max(colour, d.channel[3]) : colour;
}

// The processor's ellipse lets its threshold radius run from the smaller half size on the negative
// side of the longer axis to the longer one at its end; the card's program takes |u| and |v|, so its
// ellipse is the processor's on the positive half mirrored onto the negative one. The two renderers
// are specified with this difference; the card's weight is therefore the larger (inverted: the smaller)
// of the processor's weights of the shape and of the shape turned by half a turn.
void MirroredEllipse(FloatBufferRGBA& expected, const FloatBufferRGBA& turned, bool invert) {
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            FloatPixelRGBA& e = expected.Row(y)[x];
            const FloatPixelRGBA& t = turned.Row(y)[x];
            for (int c = 0; c < 4; ++c) (&e.r)[c] = invert ? std::min((&e.r)[c], (&t.r)[c]) : std::max((&e.r)[c], (&t.r)[c]);
        }
}

struct MaskCase {
    const char* name;
    bool second;  // 'msk2' instead of 'mask'
    Values values;
};

PipelineScope::ToolBase* MakeWeight(const MaskCase& c, bool turned) {
    if (c.second) {
        Values v = c.values;
        if (turned)
            for (auto& [index, value] : v)
                if (index == 7) value += 180.0;
        return new WeightOf<Algorithm::Mask2>(v);
    }
    Values v = c.values;
    if (turned)  // points A and B exchanged
        for (auto& [index, value] : v) index = index == 3 ? 5 : index == 5 ? 3 : index == 4 ? 6 : index == 6 ? 4 : index;
    return new WeightOf<Algorithm::Mask>(v);
}

bool IsEllipse(const MaskCase& c) {
    for (const auto& [index, value] : c.values)
        if (index == 0) return c.second ? std::lround(value) == 1 : static_cast<int>(value) == 1;
    return false;
}

bool IsInverted(const MaskCase& c) {
    for (const auto& [index, value] : c.values)
        if (index == 2) return value == 1.0;
    return false;
}

// The photograph and a pipeline on the card with square pixels and rows top first.
class MaskKeyToolsGpu : public ::testing::Test {
protected:
    void SetUp() override {
        GPU_REQUIRE_DISPLAY(card);
        ASSERT_TRUE(card.usable);
        Photo(picture);
        card.pipeline.SetPixelAspect(1.0);
        card.pipeline.rowsAscending = 0;
    }
    GpuHarness::PipelineOnCard card;
    FloatBufferRGBA picture;
};

}  // namespace

// Both mask tools' weights over the photograph's size, with the pixel aspect and the row order moved
// off their plain settings. Same shape maths on both sides: 1e-3 leaves room for the card's power.
TEST_F(MaskKeyToolsGpu, MaskWeightsAgreeWithTheProcessor) {
    const MaskCase cases[] = {
        {"mask rectangle", false, {{0, 0}, {3, -10}, {4, -25}, {5, 15}, {6, 20}, {7, 20}, {8, 30}, {9, 0}}},
        {"mask rectangle inverted, band outside", false,
         {{0, 0}, {2, 1}, {3, 5}, {4, -30}, {5, 5}, {6, 25}, {7, 15}, {8, 60}, {9, 100}}},
        {"mask ellipse", false, {{0, 1}, {3, -20}, {4, 10}, {5, 10}, {6, -15}, {7, 12}, {8, 40}, {9, -50}}},
        {"mask ellipse inverted", false, {{0, 1}, {2, 1}, {3, 0}, {4, -20}, {5, 0}, {6, 20}, {7, 30}, {8, 20}, {9, 30}}},
        {"mask points equal", false, {{0, 0}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 10}, {8, 100}, {9, 0}}},
        {"msk2 rectangle", true, {{0, 0}, {3, 10}, {4, -5}, {5, 20}, {6, 25}, {7, 30}, {8, 20}, {9, 0}}},
        {"msk2 ellipse", true, {{0, 1}, {3, -8}, {4, 6}, {5, 25}, {6, 15}, {7, -40}, {8, 40}, {9, 50}}},
        {"msk2 ellipse inverted", true, {{0, 1}, {2, 1}, {3, 5}, {4, 5}, {5, 10}, {6, 30}, {7, 70}, {8, 10}, {9, -100}}},
        {"msk2 shape 0.6 rounds to the ellipse", true, {{0, 0.6}, {3, 0}, {4, 10}, {5, 20}, {6, 20}, {7, 15}, {8, 30}, {9, 0}}},
    };
    for (const double aspect : {1.0, 1.5})
        for (const int flipped : {0, 1})
            for (const MaskCase& c : cases) {
                card.pipeline.SetPixelAspect(aspect);
                card.pipeline.rowsAscending = flipped;
                const std::unique_ptr<PipelineScope::ToolBase> tool(MakeWeight(c, false));
                FloatBufferRGBA expected, onCard;
                ASSERT_TRUE(GpuHarness::RenderOnProcessor(card.pipeline, {tool.get()}, picture, expected));
                if (IsEllipse(c)) {
                    const std::unique_ptr<PipelineScope::ToolBase> turned(MakeWeight(c, true));
                    FloatBufferRGBA other;
                    ASSERT_TRUE(GpuHarness::RenderOnProcessor(card.pipeline, {turned.get()}, picture, other));
                    MirroredEllipse(expected, other, IsInverted(c));
                }
                ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {tool.get()}, picture, onCard)) << c.name;
                const ChannelDifference d = GpuHarness::Difference(expected, onCard);
                EXPECT_LT(Largest(d, true), kTolerance) << c.name << " aspect " << aspect << " flipped " << flipped << ": " << d;
            }
}

// A rectangle 2 x 16 pixels wide across its vertical axis, its band 24 pixels (feather size 50): the
// weight at the outline is 1 with the band outside, 0.5 with it centred on the outline and 0 with it
// inside; feather size 0 still leaves a band of one pixel. Inverting swaps 1 and 0. On both renderers.
TEST_F(MaskKeyToolsGpu, MaskWeightsAtTheirEdges) {
    FloatBufferRGBA grey;
    ASSERT_TRUE(grey.AllocatePixels(64, 48, false));
    for (int y = 0; y < 48; ++y) std::fill_n(grey.Row(y), 64, FloatPixelRGBA{0.5f, 0.5f, 0.5f, 1.0f});
    struct Edge {
        double feather, direction, invert;
        int offset;  // pixels right of the centre (32, 24); the outline is at 16
        float weight;
    };
    const Edge edges[] = {
        {50, 100, 0, 16, 1.0f}, {50, 0, 0, 16, 0.5f}, {50, -100, 0, 16, 0.0f}, {50, 100, 0, 0, 1.0f},
        {50, -100, 1, 16, 1.0f}, {50, 0, 1, 16, 0.5f}, {50, 100, 1, 16, 0.0f}, {50, 100, 1, 0, 0.0f},
        {0, 0, 0, 15, 1.0f},    {0, 0, 0, 16, 0.5f},   {0, 0, 0, 17, 0.0f},
    };
    for (const Edge& e : edges) {
        WeightOf<Algorithm::Mask> tool(
            {{0, 0}, {2, e.invert}, {3, 0}, {4, -25}, {5, 0}, {6, 25}, {7, 25}, {8, e.feather}, {9, e.direction}});
        FloatBufferRGBA onCard, onProcessor;
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&tool}, grey, onCard));
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card.pipeline, {&tool}, grey, onProcessor));
        const std::string name = "feather " + std::to_string(e.feather) + " direction " + std::to_string(e.direction) +
                                 " invert " + std::to_string(e.invert) + " at +" + std::to_string(e.offset);
        EXPECT_NEAR(onCard.Row(24)[32 + e.offset].r, e.weight, 1e-3f) << name;
        EXPECT_NEAR(onProcessor.Row(24)[32 + e.offset].r, e.weight, 1e-6f) << name;
    }
}

// Rows stored bottom first mirror the second mask's centre and angle: row h - 1 - j of the flipped
// weight is row j of the plain one.
TEST_F(MaskKeyToolsGpu, SecondMaskMirrorsCentreAndAngleWhenFlipped) {
    WeightOf<Algorithm::Mask2> tool({{0, 0}, {3, 10}, {4, -20}, {5, 20}, {6, 15}, {7, 35}, {8, 30}, {9, 0}});
    FloatBufferRGBA plain, flipped;
    card.pipeline.rowsAscending = 0;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&tool}, picture, plain));
    card.pipeline.rowsAscending = 1;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&tool}, picture, flipped));
    const int h = picture.height;
    float largest = 0.0f, moved = 0.0f;
    for (int j = 0; j < h; ++j)
        for (int x = 0; x < picture.width; ++x) {
            largest = std::max(largest, std::fabs(flipped.Row(h - 1 - j)[x].r - plain.Row(j)[x].r));
            moved = std::max(moved, std::fabs(flipped.Row(j)[x].r - plain.Row(j)[x].r));
        }
    EXPECT_LT(largest, kTolerance);
    EXPECT_GT(moved, 0.5f) << "the shape is not symmetric about the middle row, so mirroring moves it";
}

namespace {

// Keyer values over the defaults (all 0): index, value.
struct KeyCase {
    const char* name;
    Values values;
    bool showKey = true;  // else only alpha carries the key on the card
};

Values KeyerWindows() {
    return {{0, 0.6}, {1, 0.15}, {2, 0.2}, {3, 0.5}, {4, 0.4},   {5, 0.4},  {6, 0.4},  {7, 0.6},
            {8, 0.5}, {9, 0.3},  {10, 0.5}, {11, 0.5}, {12, 0.5}, {13, 0.3}, {14, 0.6}, {17, 1.0}};
}

Values With(Values base, const Values& more) {
    for (const auto& [index, value] : more) {
        auto it = std::find_if(base.begin(), base.end(), [&](const auto& e) { return e.first == index; });
        if (it != base.end()) it->second = value;
        else base.emplace_back(index, value);
    }
    return base;
}

// A power key on the keyer windows: the first mask a circle (64 pixels either way: the two renderers'
// ellipses agree there), the second a turned rectangle; source the outside picture's choice.
void FillPowerKey(Algorithm::PowerKey& key, int keyMode, int maskMode, double source, double invert) {
    const Values firstMask = {{0, 1}, {3, -10}, {4, 5}, {5, 25}, {6, 40}, {7, 0}, {8, 40}, {9, 0}};
    const Values secondMask = {{0, 0}, {3, 20}, {4, -10}, {5, 20}, {6, 30}, {7, 25}, {8, 30}, {9, 50}};
    key.values[0] = keyMode;
    key.values[1] = source;
    for (const auto& [index, value] : With(KeyerWindows(), {{24, invert}})) key.values[2 + static_cast<size_t>(index)] = value;
    for (const auto& [index, value] : firstMask) key.values[28 + static_cast<size_t>(index)] = value;
    key.values[41] = maskMode;
    for (const auto& [index, value] : secondMask) key.values[42 + static_cast<size_t>(index)] = value;
}

}  // namespace

// The keyer's key of the photograph with the soft windows, the hue window across red (centre 0.05,
// reaching 0.1 each way: moved by 0.45 round the circle), the levels, the inverted key and switched-off
// criteria. "Show Key:" puts the key into every channel on the card, as the processor always does;
// without it the card keeps the picture's colour and only alpha carries the key, by design.
TEST_F(MaskKeyToolsGpu, KeyerAgreesWithTheProcessor) {
    const KeyCase cases[] = {
        {"soft windows", With(KeyerWindows(), {{19, 1}})},
        {"hue across red", With(KeyerWindows(), {{0, 0.05}, {1, 0.1}, {2, 0.1}, {19, 1}})},
        {"levels, inverted", With(KeyerWindows(), {{16, 0.1}, {17, 0.7}, {19, 1}, {24, 1}})},
        {"hue and saturation off", With(KeyerWindows(), {{19, 1}, {21, 1}, {22, 1}})},
        {"key in alpha only", KeyerWindows(), false},
    };
    for (const KeyCase& c : cases) {
        Algorithm::Keyer keyer;
        Set(keyer, c.values);
        GpuHarness::ChannelDifference d;
        ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, {&keyer}, picture, d)) << c.name;
        EXPECT_LT(c.showKey ? Largest(d, true) : d.channel[3], kTolerance) << c.name << ": " << d;
    }
}

// With every soft part 0 the windows are hard steps: the renders agree to the last bit except where a
// pixel's hue, saturation or lightness lies within rounding (the program prints edges with five
// decimals) of an edge, and there both are 0 or 1.
TEST_F(MaskKeyToolsGpu, KeyerHardEdges) {
    FloatBufferRGBA onCard, onProcessor;
    Algorithm::Keyer keyer;
    // Hue 0.55..0.75 (no move round the circle), saturation 0.1..0.9, lightness 0.2..0.8.
    Set(keyer, {{0, 0.65}, {1, 0.1}, {2, 0.1}, {5, 0.5}, {6, 0.4}, {7, 0.4}, {10, 0.5}, {11, 0.3}, {12, 0.3}, {17, 1}, {19, 1}});
    ASSERT_TRUE(GpuHarness::RenderOnProcessor(card.pipeline, {&keyer}, picture, onProcessor));
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&keyer}, picture, onCard));
    int inside = 0, outside = 0, atEdge = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const float k = onProcessor.Row(y)[x].r, g = onCard.Row(y)[x].r;
            ASSERT_TRUE(k == 0.0f || k == 1.0f) << "a hard key is 0 or 1";
            (k == 1.0f ? inside : outside)++;
            if (std::fabs(k - g) < 1e-6f) continue;
            ++atEdge;
            const FloatPixelRGBA& s = picture.Row(y)[x];
            const CpuHsl::Hsl c = CpuHsl::RgbToHsl(s.r, s.g, s.b);
            const float e[] = {c.h - 0.55f, c.h - 0.75f, c.s - 0.1f, c.s - 0.9f, c.l - 0.2f, c.l - 0.8f};
            const float nearest = std::fabs(*std::min_element(std::begin(e), std::end(e), [](float a, float b) {
                return std::fabs(a) < std::fabs(b);
            }));
            EXPECT_LT(nearest, 1e-4f) << "pixel " << x << ", " << y << ": processor " << k << ", card " << g;
        }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
    EXPECT_LT(atEdge, 20);
}

// The matte's softening: tap passes for a short blur, the octave blur for a long one. The processor
// blurs with a recursive Gaussian of sigma 0.000425 x width x "Blur:", the card with taps of sigma
// 0.3 p = 0.000525 x width x "Blur:" or with its octave blur, and the two treat the frame's border
// differently: different kernels by design, so the keys agree to a blur's tolerance, not to 1e-3.
// Measured on the photograph: mean 0.0035 and 0.009, largest 0.29 on the last row; the softening
// itself moves the key by 0.0085 and 0.052 on average.
TEST_F(MaskKeyToolsGpu, KeyerSoftenedMatteIsNearTheProcessor) {
    for (const double blur : {4.0, 40.0}) {
        Algorithm::Keyer keyer;
        Set(keyer, With(KeyerWindows(), {{18, blur}, {16, 0.05}, {17, 0.9}, {19, 1}}));
        FloatBufferRGBA onCard, onProcessor;
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card.pipeline, {&keyer}, picture, onProcessor));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&keyer}, picture, onCard));
        double sum = 0.0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) sum += std::fabs(onCard.Row(y)[x].a - onProcessor.Row(y)[x].a);
        const double mean = sum / (picture.width * picture.height);
        // What the softening itself changes: the card's key against the processor's unsoftened one.
        Algorithm::Keyer sharpKeyer;
        Set(sharpKeyer, With(KeyerWindows(), {{16, 0.05}, {17, 0.9}, {19, 1}}));
        FloatBufferRGBA sharp;
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card.pipeline, {&sharpKeyer}, picture, sharp));
        double softening = 0.0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) softening += std::fabs(onCard.Row(y)[x].a - sharp.Row(y)[x].a);
        softening /= picture.width * picture.height;
        const ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
        EXPECT_LT(mean, 0.01) << "blur " << blur;
        EXPECT_LT(mean, softening / 2.0) << "blur " << blur << ": the two softenings are nearer than the softening is large";
        EXPECT_LT(Largest(d, true), 0.35f) << "blur " << blur << ": " << d;
    }
}

// The matte converts to hue, saturation and lightness in the program and reads no table: whatever an
// earlier pass left on unit 3 (here a texture of 7.0 in the hue-range table's slot) changes nothing.
TEST_F(MaskKeyToolsGpu, KeyerReadsNothingOnUnitThree) {
    FloatBufferRGBA junk;
    ASSERT_TRUE(junk.AllocatePixels(256, 256, false));
    for (int y = 0; y < 256; ++y) std::fill_n(junk.Row(y), 256, FloatPixelRGBA{7.0f, 7.0f, 7.0f, 7.0f});
    OGLContext& gl = card.Gl();
    gl.CreateRenderTargets(picture.width, picture.height, false);
    gl.MakeCurrent();
    gl.UploadTexture(11, junk.pixels, 256, 256, 256, true, 3, 8, GL_TEXTURE_RECTANGLE_ARB);
    gl.BindTexture(3, 8, GL_TEXTURE_RECTANGLE_ARB);
    Algorithm::Keyer keyer;
    Set(keyer, With(KeyerWindows(), {{19, 1}}));
    Recorded recorded(keyer);
    GpuHarness::ChannelDifference d;
    ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, {&recorded}, picture, d));
    EXPECT_LT(Largest(d, true), kTolerance) << d;
    EXPECT_NE(recorded.text.find("texture[2]"), std::string::npos) << recorded.text;
    // Were the matte ever to take the intensity model, it would read the table here and the hook would
    // have to upload it first.
    EXPECT_EQ(recorded.text.find("texture[3]"), std::string::npos) << recorded.text;
}

// The power key over a graded picture: the keyer's key and the masks combined by every key mode with
// every mask mode (the key inverted on every other pair), the graded picture inside and the picture
// the intermediate tool stored before the grade outside. The colour agrees; alpha differs by design (the card's inside alpha is the key, the processor keeps the picture's). Under
// UBSan this also checks that the temporary keyer and masks are objects of their own classes.
TEST_F(MaskKeyToolsGpu, PowerKeyAgreesWithTheProcessor) {
    IntermediateTool store(1, 0);
    GpuTestTools::GainTool grade(1.4, 0.7, 1.2);
    for (int keyMode = 0; keyMode <= 5; ++keyMode)
        for (int maskMode = 0; maskMode <= 3; ++maskMode) {
            // The inverted key on every other combination.
            const double invert = (keyMode + maskMode) % 2;
            Algorithm::PowerKey key;
            FillPowerKey(key, keyMode, maskMode, 1, invert);
            GpuHarness::ChannelDifference d;
            ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, {&store, &grade, &key}, picture, d));
            EXPECT_LT(Largest(d, false), kTolerance)
                << "key mode " << keyMode << " mask mode " << maskMode << " invert " << invert << ": " << d;
        }
}

// Where nothing was stored in this render the processor's power key and keyer read the picture the
// render started from, and its intermediate blend leaves the picture alone; the card does the same,
// whether its slots were never written or still hold what an earlier render (of another look) stored
// there. The source target's store changes nothing on the processor, so the source stays the base
// picture on the card too.
TEST_F(MaskKeyToolsGpu, UnstoredIntermediateImagesReadAsOnTheProcessor) {
    GpuTestTools::GainTool earlier(0.3, 1.6, 0.5), grade(1.4, 0.7, 1.2);
    IntermediateTool storeFirst(1, 0), storeSecond(2, 0), storeSource(0, 0);
    IntermediateTool blendFirst(1, 1, 0.4), blendSecond(2, 1, 0.6), blendSource(0, 1, 0.3);
    Algorithm::PowerKey keyOnSource, keyOnFirst, keyOnSecond;
    FillPowerKey(keyOnSource, 0, 1, 0, 0);
    FillPowerKey(keyOnFirst, 3, 2, 1, 1);
    FillPowerKey(keyOnSecond, 2, 3, 2, 0);
    Algorithm::Keyer keyer;
    Set(keyer, With(KeyerWindows(), {{15, 1}, {19, 1}}));
    struct Case {
        const char* name;
        GpuHarness::ToolChain chain;
    };
    const Case cases[] = {
        {"power key, source 0", {&grade, &keyOnSource}},
        {"power key, source 1", {&grade, &keyOnFirst}},
        {"power key, source 2", {&grade, &keyOnSecond}},
        {"keyer, source 1", {&grade, &keyer}},
        {"blend of image 1", {&grade, &blendFirst}},
        {"blend of image 2", {&grade, &blendSecond}},
        {"power key after a store of the source", {&earlier, &storeSource, &grade, &keyOnSource}},
        {"blend of the source after a store of it", {&earlier, &storeSource, &grade, &blendSource}},
    };
    for (const bool storedBefore : {false, true}) {
        if (storedBefore) {
            FloatBufferRGBA out;
            ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&earlier, &storeFirst, &storeSecond}, picture, out));
        }
        for (const Case& c : cases) {
            GpuHarness::ChannelDifference d;
            ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, c.chain, picture, d)) << c.name;
            EXPECT_LT(Largest(d, false), kTolerance)
                << c.name << (storedBefore ? ", stored in an earlier render" : ", never stored") << ": " << d;
        }
    }
}

namespace {

struct Softness {
    double size = 3, quality = 4, x = 5, y = -5, radius = 0.5, spread = 0.5;
};

void Fill(Algorithm::EdgeSoftness& tool, const Softness& s) {
    tool.values = {s.size, s.quality, s.x, s.y, s.radius, s.spread};
}

}  // namespace

// Edge softness: inside its sharp region (the inner circle less the band of the first ring) the card
// leaves the photograph as it is; beyond it the rings blend growing blurs. The card's octave blur and
// the processor's recursive Gaussian are different kernels by design, so the pictures agree to a
// blur's tolerance, not to 1e-3. Measured on the photograph: mean 0.0014 against 0.006 that the
// softening changes, largest 0.14 at the rocket's sharpest edges.
TEST_F(MaskKeyToolsGpu, EdgeSoftnessKeepsItsCentreAndIsNearTheProcessor) {
    const int w = picture.width, h = picture.height;
    for (const int flipped : {0, 1}) {
        card.pipeline.rowsAscending = flipped;
        const Softness s;
        Algorithm::EdgeSoftness tool;
        Fill(tool, s);
        FloatBufferRGBA onCard, onProcessor;
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card.pipeline, {&tool}, picture, onProcessor));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&tool}, picture, onCard));
        const double outer = s.radius * 0.5 * std::sqrt(double(w) * w + double(h) * h);
        const double ring = outer * s.spread / s.quality;
        const double sharp = outer * (1.0 - s.spread) - 2.0 * ring - 1.0;
        const double cx = (s.x / 100.0 + 0.5) * w, cy = ((flipped ? -s.y : s.y) / 100.0 + 0.5) * h;
        double sum = 0.0, softening = 0.0;
        int centre = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 3; ++c) {
                    sum += std::fabs((&onCard.Row(y)[x].r)[c] - (&onProcessor.Row(y)[x].r)[c]);
                    softening += std::fabs((&onProcessor.Row(y)[x].r)[c] - (&picture.Row(y)[x].r)[c]);
                }
                if (std::hypot(x - cx, y - cy) >= sharp) continue;
                ++centre;
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR((&onCard.Row(y)[x].r)[c], (&picture.Row(y)[x].r)[c], 1e-5f) << x << ", " << y;
            }
        EXPECT_GT(centre, 500);
        EXPECT_LT(sum, softening / 3.0) << "flipped " << flipped << ": the renders are nearer than the softening is large";
        EXPECT_LT(sum / (3.0 * w * h), 0.005) << "flipped " << flipped;
        EXPECT_LT(Largest(GpuHarness::Difference(onProcessor, onCard), false), 0.2f) << "flipped " << flipped;
    }
}

// Edge cases: one step from "Quality:" 0, no spread (every ring the full circle), a huge "Quality:"
// from a look file (capped, not a loop of a billion blurs), and a size of 0 (nothing to blur toward:
// the picture stays). Every pass loads and draws.
TEST_F(MaskKeyToolsGpu, EdgeSoftnessEdgeCases) {
    // A corner of the photograph keeps the many blurs quick.
    FloatBufferRGBA corner;
    ASSERT_TRUE(corner.AllocatePixels(64, 40, false));
    for (int y = 0; y < 40; ++y) std::copy_n(picture.Row(y + 60), 64, corner.Row(y));
    Softness one;
    one.quality = 0;
    Softness none;
    none.spread = 0;
    Softness huge;
    huge.quality = 1e9;
    huge.size = 0.5;  // short blurs: few passes a ring
    Softness zero;
    zero.size = 0;
    for (const Softness& s : {one, none, huge}) {
        Algorithm::EdgeSoftness tool;
        Fill(tool, s);
        FloatBufferRGBA out;
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&tool}, corner, out)) << s.quality << " " << s.spread;
        EXPECT_GT(GpuHarness::Difference(out, corner).Max(), 0.005f) << "the edges are blurred";
    }
    Algorithm::EdgeSoftness tool;
    Fill(tool, zero);
    FloatBufferRGBA out;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&tool}, corner, out));
    EXPECT_LT(GpuHarness::Difference(out, corner).Max(), 1e-6f);
}

// The tool's icon: the region outside the outer circle tinted red, the inner circle left alone.
TEST_F(MaskKeyToolsGpu, EdgeSoftnessIconTintsTheSoftenedRegion) {
    FloatBufferRGBA out;
    Algorithm::EdgeSoftness tool;
    Fill(tool, Softness{});
    tool.thumbnailFlags = 1;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&tool}, picture, out));
    const int cx = picture.width / 2 + picture.width / 20, cy = picture.height / 2 - picture.height / 20;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR((&out.Row(cy)[cx].r)[c], (&picture.Row(cy)[cx].r)[c], 1e-5f);
    const FloatPixelRGBA& corner = out.Row(0)[0];
    EXPECT_GT(corner.r, corner.g + 0.3f);
    EXPECT_GT(corner.r, corner.b + 0.3f);
}
