// The blur-and-combine tools on the card: every program loads on Mesa and renders close to the
// tool's processor render over real photographs; the edge settings that must leave the picture
// alone (or only scale it) do so exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tools/anam_Anamorphic.h"
#include "core/tools/dflr_Deflare.h"
#include "core/tools/dif2_Diffusion2.h"
#include "core/tools/diff_Diffusion.h"
#include "core/tools/popt_Pop.h"
#include "core/tools/tele_Telecine.h"
#include "core/tools/test_Test.h"
#include "tests/support/GpuCompare.h"
#include "tests/support/Photographs.h"

namespace {

template <class Tool>
std::unique_ptr<PipelineScope::ToolBase> Made(std::vector<double> values, int shown = -1) {
    auto tool = std::make_unique<Tool>();
    tool->values = std::move(values);
    tool->shownParameter = shown;
    return tool;
}

// The largest and the mean difference over red, green and blue (the card's alpha follows its own
// rules in several of these programs: the power's exponent, the glow's alpha).
struct Spread {
    float max = 0.0f;
    double mean = 0.0;
};

Spread ColourDifference(const FloatBufferRGBA& a, const FloatBufferRGBA& b) {
    Spread s;
    double sum = 0.0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const float d = std::fabs((&a.Row(y)[x].r)[c] - (&b.Row(y)[x].r)[c]);
                s.max = std::isnan(d) ? d : std::max(s.max, d);
                sum += d;
            }
    s.mean = sum / (3.0 * a.width * a.height);
    return s;
}

// Records the text of the program left open by the tool before it.
struct TextProbe : PipelineScope::ToolBase {
    std::string* text;
    explicit TextProbe(std::string* t) : ToolBase('test', 1, 0), text(t) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override { *text = p.ProgramBuilder()->Text(); }
    void RenderCpu(Pipeline&, CpuContext&) override {}
};

class SpatialToolsGpu : public ::testing::Test {
protected:
    void SetUp() override {
        GPU_REQUIRE_DISPLAY(card_.session);
        ASSERT_TRUE(card_.usable);
        card_.Gl().SetFloat32(true);
    }
    ::testing::AssertionResult OnCard(PipelineScope::ToolBase& tool, const FloatBufferRGBA& picture,
                                      FloatBufferRGBA& out) {
        return GpuHarness::RenderOnCard(card_.pipeline, {&tool}, picture, out);
    }
    GpuHarness::PipelineOnCard card_;
};

struct Case {
    const char* name;
    std::function<std::unique_ptr<PipelineScope::ToolBase>()> make;
    // Bounds of the largest and the mean colour difference (see the table's comment).
    float max;
    double mean;
    // The two renders follow different maths here: the program must load and draw, nothing more.
    bool byDesign = false;
};

}  // namespace

// Below a sigma of 3 pixels the processor blurs with the same binomial taps as the card's short
// blurs, edges repeated alike: a 2 % blur of these crops agrees to 1e-4. Above that it runs a
// recursive Gaussian whose sigma follows the size through a table, while the card decimates in
// octaves and enlarges again by B-splines: the kernels differ in width and shape, so the renders
// differ at the photographs' sharp edges and hardly in smooth areas. Each case therefore bounds the
// largest difference (the edges; measured up to 0.09, bound 0.12) and the mean one (the whole
// picture; measured up to 0.0034 for the widest plain blur, bound 0.005); a combining fault (a
// swapped operand, a missing power or gain) moves the mean by several hundredths. The streaks
// boost keyed highlights, where the processor's narrower kernel leaves peaks higher by up to 0.55:
// bounds 0.7 and 0.012. The range preview has no blur in its path and is held to 1e-3 like a point
// tool. The flat pictures below check the combining maths alone, tightly.
TEST_F(SpatialToolsGpu, CardRenderIsCloseToTheProcessorRender) {
    using namespace Algorithm;
    constexpr float kEdge = 0.12f, kStreakEdge = 0.7f;
    constexpr double kMean = 0.005, kStreakMean = 0.012;
    const Case cases[] = {
        // Size, Grade, Glow, Highlights Only, Highlight Bias, Exposure Compensation, glow colour.
        {"diff", [] { return Made<Diffusion>({3, 3, 40, 50, 0, 0, 1, 1, 1}); }, kEdge, kMean},
        {"diff bias 1, tinted, exposure", [] { return Made<Diffusion>({3, 3, 40, 50, 1, 0.5, 1.1, 0.9, 0.8}); }, kEdge, kMean},
        {"diff bias -0.5, wide", [] { return Made<Diffusion>({12, 2, 20, 0, -0.5, 0, 1, 1, 1}); }, kEdge, kMean},
        // No processor render: the processor leaves the picture as it is.
        {"dif2", [] { return Made<Diffusion2>({3, 3, 40, 50, 0.5, 1.1, 0.9, 0.8}); }, 0, 0, true},
        // Size, Strength, Exposure Compensation.
        {"tele", [] { return Made<Telecine>({3, 60, 0}); }, kEdge, kMean},
        {"tele wide, exposure", [] { return Made<Telecine>({15, 100, -0.5}); }, kEdge, kMean},
        {"dflr", [] { return Made<Deflare>({3, 40, 0}); }, kEdge, kMean},
        {"dflr wide, exposure", [] { return Made<Deflare>({15, 20, 0.3}); }, kEdge, kMean},
        // Amount: the blur size.
        {"test", [] { return Made<Algorithm::Test>({2, 0, 0, 0, 0}); }, 1e-4f, 1e-5},
        {"test wide", [] { return Made<Algorithm::Test>({10, 0, 0, 0, 0}); }, kEdge, kMean},
        // Amount (negative softens), size.
        {"popt", [] { return Made<Pop>({60, 100}); }, kEdge, kMean},
        {"popt softening", [] { return Made<Pop>({-50, 150}); }, kEdge, kMean},
        // Size, Threshold, Threshold Softness, Boost, Reflection, Reflection Boost, tint, view switch.
        {"anam", [] { return Made<Anamorphic>({5, 0.5, 0.3, 1, 0, 0, 0.6, 0.8, 1.2, 0}); }, kStreakEdge, kStreakMean},
        {"anam reflection", [] { return Made<Anamorphic>({5, 0.4, 0.2, 0.5, 1, -1, 1, 0.9, 0.8, 0}); }, kStreakEdge, kStreakMean},
        {"anam preview", [] { return Made<Anamorphic>({5, 0.3, 0.2, 1, 0, 0, 1, 1, 1, 1}, 1); }, 1e-3f, 1e-4},
    };
    for (const char* photo : Photographs::kNames) {
        FloatBufferRGBA picture;
        ASSERT_TRUE(Photographs::Load(photo, picture));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + photo);
            const auto onCpu = c.make(), onGpu = c.make();
            FloatBufferRGBA cpu, gpu;
            ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, {onCpu.get()}, picture, cpu));
            ASSERT_TRUE(OnCard(*onGpu, picture, gpu));
            if (c.byDesign) continue;
            const Spread d = ColourDifference(cpu, gpu);
            EXPECT_LE(d.max, c.max);
            EXPECT_LE(d.mean, c.mean);
        }
    }
}

namespace {

void Flat(FloatBufferRGBA& img, float r, float g, float b) {
    ASSERT_TRUE(img.AllocatePixels(64, 40, false));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.Row(y)[x] = {r, g, b, 1.0f};
}

// What the diffusion generators make of a flat picture c, where the blur is c again (the one
// program's maths, written out): k the curve, m the darkening, gains and the output gain.
double FlatDiffusion(double c, bool second, double amount, double curve, double protection, double gain,
                     double outputGain) {
    const double m = std::min(1.0, amount) * (1.0 - protection);
    if (second) {
        const double d = c * (1.0 - m * (1.0 - curve * (1.0 - c)));
        return (amount * std::pow(gain * c, curve + 1.0) + d) * outputGain;
    }
    const double g = gain * c;
    const double d = c * (1.0 - m * (1.0 - curve * (1.0 - std::min(1.0, g))));
    return (amount * std::pow(std::max(g, 0.0), curve + 1.0) + d) * outputGain;
}

}  // namespace

// On a flat picture both blurs give the picture back (the card's within 2e-3), so what remains is
// the combining step: card and processor must agree to 3e-3 with every value moved. The channels
// sit below, inside and above the streaks' threshold band, and in a second picture above 1. The
// card's small blurs once read stale texels past the right and bottom edges here.
TEST_F(SpatialToolsGpu, FlatPicturesCombineAlikeOnBothRenderers) {
    using namespace Algorithm;
    const std::function<std::unique_ptr<PipelineScope::ToolBase>()> makers[] = {
        [] { return Made<Diffusion>({3, 3, 40, 50, 0, 0.4, 1.1, 0.9, 0.8}); },
        [] { return Made<Diffusion>({3, 5, 70, 20, 1, 0, 1, 1, 1}); },
        [] { return Made<Diffusion>({8, 2, 20, 0, -0.5, 0, 1.2, 1, 0.7}); },
        [] { return Made<Telecine>({6, 70, 0.4}); },
        [] { return Made<Deflare>({6, 30, -0.3}); },
        [] { return Made<Algorithm::Test>({4, 0, 0, 0, 0}); },
        [] { return Made<Pop>({60, 100}); },
        [] { return Made<Pop>({-50, 150}); },
        [] { return Made<Anamorphic>({5, 0.5, 0.3, 1, 0, 0, 0.6, 0.8, 1.2, 0}); },
        [] { return Made<Anamorphic>({5, 0.4, 0.2, 0.5, 1, -1, 1, 0.9, 0.8, 0}); },
    };
    FloatBufferRGBA picture;
    for (const float level : {1.0f, 1.6f}) {
        Flat(picture, 0.2f * level, 0.5f * level, 0.9f * level);
        for (size_t i = 0; i < std::size(makers); ++i) {
            const auto onCpu = makers[i](), onGpu = makers[i]();
            // Pop's hue and saturation pass through an HSL round trip, which the card's conversion
            // clamps to 0..1 and the processor's does not: above 1 they differ by design.
            if (level > 1.0f && onCpu->toolId == Pop::kId) continue;
            SCOPED_TRACE(testing::Message() << "tool " << i << " level " << level);
            FloatBufferRGBA cpu, gpu;
            ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, {onCpu.get()}, picture, cpu));
            ASSERT_TRUE(OnCard(*onGpu, picture, gpu));
            EXPECT_LE(ColourDifference(cpu, gpu).max, 3e-3f);
        }
    }
    // The second diffusion has no processor render: its one program, written out.
    Flat(picture, 0.2f, 0.5f, 1.3f);
    Diffusion2 tool;
    tool.values = {3, 4.5, 30, 40, 0.5, 1.2, 0.9, 0.8};
    FloatBufferRGBA out;
    ASSERT_TRUE(OnCard(tool, picture, out));
    const double gains[3] = {1.2, 0.9, 0.8};
    for (int c = 0; c < 3; ++c) {
        const double in = (&picture.Row(0)[0].r)[c];
        EXPECT_NEAR((&out.Row(20)[30].r)[c], FlatDiffusion(in, true, 0.75, 0.4, 0.3, gains[c], std::exp2(0.5)), 3e-3)
            << "channel " << c;
    }
}

// With no bias the diffusion writes no power; with bias 1 the picture is squared before it is kept
// and blurred, and the result raised to 0.5 after the glow.
TEST_F(SpatialToolsGpu, DiffusionBiasBendsThePictureAroundTheGlow) {
    FloatBufferRGBA picture, out;
    Flat(picture, 0.2f, 0.5f, 1.3f);
    for (const double bias : {0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "bias " << bias);
        Algorithm::Diffusion tool;
        tool.values = {3, 3, 40, 50, bias, 0, 1.1, 0.9, 0.8};
        std::string after;
        TextProbe probe(&after);
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {&tool, &probe}, picture, out));
        const std::string power = "MOV t0.a, 0.50000;\nPOW t0.r, t0.r, t0.a;\nPOW t0.g, t0.g, t0.a;\n"
                                  "POW t0.b, t0.b, t0.a;\n";
        if (bias == 0.0) {
            EXPECT_EQ(after.find("t0.a;\n"), std::string::npos) << after;
        } else {
            ASSERT_GE(after.size(), power.size());
            EXPECT_EQ(after.substr(after.size() - power.size()), power) << after;
        }
        const double gains[3] = {1.1, 0.9, 0.8};
        for (int c = 0; c < 3; ++c) {
            const double in = std::pow((&picture.Row(0)[0].r)[c], 1.0 + bias);
            const double want = std::pow(FlatDiffusion(in, false, 0.5, 0.5, 0.4, gains[c], 1.0), 1.0 / (1.0 + bias));
            EXPECT_NEAR((&out.Row(20)[30].r)[c], want, 3e-3) << "channel " << c;
        }
    }
}

// Settings that leave the picture alone or only scale it, although some still blur: telecine and
// deflare at strength 0 give back the kept picture times the exposure gain, the second diffusion
// with grade 0 the picture times its gain, pop with amount 0 writes and draws nothing.
TEST_F(SpatialToolsGpu, NeutralSettingsGiveThePictureBack) {
    using namespace Algorithm;
    FloatBufferRGBA picture, out;
    ASSERT_TRUE(Photographs::Load("rocket_crop.ppm", picture));
    struct Neutral {
        const char* name;
        std::function<std::unique_ptr<PipelineScope::ToolBase>()> make;
        double gain;
    };
    const Neutral cases[] = {
        {"tele", [] { return Made<Telecine>({10, 0, 0.7}); }, std::exp2(0.7)},
        {"dflr", [] { return Made<Deflare>({10, 0, -0.4}); }, std::exp2(-0.4)},
        {"dif2", [] { return Made<Diffusion2>({10, 0, 60, 30, 0.3, 1.2, 1, 0.8}); }, std::exp2(0.3)},
        {"popt", [] { return Made<Pop>({0, 100}); }, 1.0},
    };
    for (const Neutral& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tool = c.make();
        ASSERT_TRUE(OnCard(*tool, picture, out));
        float worst = 0.0f;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    worst = std::max(worst, std::fabs((&out.Row(y)[x].r)[ch] -
                                                      static_cast<float>((&picture.Row(y)[x].r)[ch] * c.gain)));
        // The gain reaches the program with five decimals.
        EXPECT_LE(worst, 1e-5f);
    }
    // Pop at 0 leaves the open program as it found it: no pass is drawn.
    std::string before, after;
    TextProbe first(&before), second(&after);
    Pop pop;
    pop.values = {0, 100};
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {&first, &pop, &second}, picture, out));
    EXPECT_EQ(before, after);
}

// The streaks show the threshold's matte while it is being set and keep the shown index; a normal
// build clears it.
TEST_F(SpatialToolsGpu, AnamorphicClearsTheShownIndexAfterANormalBuild) {
    FloatBufferRGBA picture, out;
    Flat(picture, 0.2f, 0.5f, 0.9f);
    for (const double view : {0.0, 1.0}) {
        Algorithm::Anamorphic tool;
        tool.values = {5, 0.3, 0.2, 1, 0, 0, 1, 1, 1, view};
        tool.shownParameter = 1;
        ASSERT_TRUE(OnCard(tool, picture, out));
        EXPECT_EQ(tool.shownParameter, view == 1.0 ? 1 : -1) << "view " << view;
    }
}
