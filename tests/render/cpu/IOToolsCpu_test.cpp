// The processor renders of the input and output tools against the published curves they follow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/cini_CineonInput.h"
#include "core/tools/cino_CineonOutput.h"
#include "core/tools/pani_PanalogInput.h"
#include "core/tools/pano_PanalogOutput.h"
#include "core/tools/vidi_VideoInput.h"
#include "core/tools/vido_VideoOutput.h"
#include "core/tools/vidp_VideoPreview.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/TiledBands.h"
#include "support/TempHome.h"

namespace {

constexpr int kSteps = 64;

// Row 0 ramps 0..1 across the columns in all four channels.
struct Fixture {
    Pipeline pipeline;
    CpuContext context;
    Fixture() {
        EXPECT_TRUE(context.fullImage.AllocatePixels(kSteps, 1, false));
        for (int x = 0; x < kSteps; ++x) {
            const float v = Ramp(x);
            context.fullImage.Row(0)[x] = {v, v, v, v};
        }
        context.BeginFrame(false);
    }
    static float Ramp(int x) { return static_cast<float>(x) / (kSteps - 1); }
    const FloatPixelRGBA& Out(int x) { return context.CurrentImage()->Row(0)[x]; }
};

double SrgbDecodeIec(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double SrgbEncodeIec(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

void ExpectCurve(Fixture& f, int channel, const std::function<double(double)>& curve, double tolerance, const char* what) {
    for (int x = 0; x < kSteps; ++x) {
        const float* p = &f.Out(x).r;
        const double want = curve(Fixture::Ramp(x));
        EXPECT_NEAR(p[channel], want, tolerance * std::max(1.0, std::fabs(want))) << what << " at " << Fixture::Ramp(x);
    }
}

}  // namespace

TEST(IOToolsCpu, VideoInputFollowsSrgbPowerLawAndStudioLevels) {
    {
        Fixture f;  // the default: the sRGB curve of IEC 61966-2-1 (its constants rounded to five digits)
        Algorithm::VideoInput tool;
        tool.ResetToDefaults();
        tool.RenderCpu(f.pipeline, f.context);
        ExpectCurve(f, 0, SrgbDecodeIec, 2e-5, "sRGB");
        ExpectCurve(f, 3, SrgbDecodeIec, 2e-5, "sRGB alpha");
    }
    {
        Fixture f;  // power law 2.2 on BT.601 studio levels (black 16, white 235)
        Algorithm::VideoInput tool;
        tool.ResetToDefaults();
        tool.values[Algorithm::VideoInput::kSrgb] = 0.0;
        tool.values[Algorithm::VideoInput::kSetup] = 1.0;
        tool.RenderCpu(f.pipeline, f.context);
        ExpectCurve(f, 1, [](double v) { return std::pow(std::max(v - 16.0 / 255, 0.0) * 255.0 / 219, 2.2); }, 1e-5, "setup");
    }
    {
        Fixture f;  // gray reference 0.36 halves red; exposure +1 doubles every colour
        Algorithm::VideoInput tool;
        tool.ResetToDefaults();
        tool.values[Algorithm::VideoInput::kSrgb] = 0.0;
        tool.values[Algorithm::VideoInput::kGamma] = 1.0;
        tool.values[Algorithm::VideoInput::kGrayRefRed] = 0.36;
        tool.values[Algorithm::VideoInput::kExposureCompensation] = 1.0;
        tool.RenderCpu(f.pipeline, f.context);
        ExpectCurve(f, 0, [](double v) { return v; }, 1e-6, "red");
        ExpectCurve(f, 2, [](double v) { return 2 * v; }, 1e-6, "blue");
        ExpectCurve(f, 3, [](double v) { return v; }, 1e-6, "alpha");
    }
}

TEST(IOToolsCpu, VideoOutputEncodesWithItsEffectiveValues) {
    Fixture f;
    Algorithm::VideoPreview tool;  // renders as VideoOutput does
    tool.ResetToDefaults();
    tool.effectiveValues = tool.values;
    tool.effectiveValues[Algorithm::VideoOutput::kGrayRefGreen] = 0.09;  // green gain 2: divided out
    tool.RenderCpu(f.pipeline, f.context);
    ExpectCurve(f, 0, SrgbEncodeIec, 2e-5, "sRGB encode");
    ExpectCurve(f, 1, [](double v) { return SrgbEncodeIec(v / 2); }, 2e-5, "green");
    // The own values are not read: a gamma of 0 there changes nothing.
    Fixture g;
    Algorithm::VideoOutput output;
    output.ResetToDefaults();
    output.effectiveValues = output.values;
    output.values[Algorithm::VideoOutput::kSrgb] = 0.0;
    output.values[Algorithm::VideoOutput::kGamma] = 0.0;
    output.RenderCpu(g.pipeline, g.context);
    ExpectCurve(g, 2, SrgbEncodeIec, 2e-5, "own values ignored");
}

TEST(IOToolsCpu, CineonAndPanalogDecodes) {
    {
        Fixture f;  // printing density: 0.002 per code value, gamma per channel, middle gray at the LAD
        Algorithm::CineonInput tool;
        tool.ResetToDefaults();
        tool.RenderCpu(f.pipeline, f.context);
        const double gammas[3] = {0.49, 0.57, 0.6};
        for (int c = 0; c < 3; ++c)
            ExpectCurve(f, c, [&](double v) { return 0.18 * std::pow(10.0, (1023 * v - 445) * 0.002 / gammas[c]); }, 1e-4,
                        "cineon");
    }
    {
        Fixture f;
        Algorithm::PanalogInput tool;
        tool.ResetToDefaults();
        tool.RenderCpu(f.pipeline, f.context);
        for (int x = 0; x < kSteps; ++x) {
            const double code = std::floor(Fixture::Ramp(x) * 1023.0 * 4.0 + 1e-3) / 4.0;
            if (code < 256 || code > 900) continue;  // the table follows the log curve over the middle
            const double want = (std::pow(10.0, (std::floor(code) - 681) / 444) - 0.0408) / 0.96;
            EXPECT_NEAR(f.Out(x).g, want, 0.015 * want) << "code " << code;
            EXPECT_EQ(f.Out(x).a, 0.0f);
        }
        EXPECT_EQ(f.Out(0).r, 0.0f);
        EXPECT_EQ(f.Out(kSteps - 1).r, 6.0f);
    }
}

namespace {

struct BandJob {
    Pipeline* pipeline;
    PipelineScope::ToolBase* tool;
};

void RenderBand(CpuContext& band, void* userData) {
    const auto* job = static_cast<const BandJob*>(userData);
    job->tool->RenderCpu(*job->pipeline, band);
}

}  // namespace

// Decoding printing density is a colour matter: opaque, half-transparent and clear pixels keep their
// alpha, on the frame and band by band over the paged image of the engine's tiled road.
TEST(IOToolsCpu, CineonInputLeavesTheSourcesAlphaOnEveryRoad) {
    Algorithm::CineonInput tool;
    tool.ResetToDefaults();
    {
        Fixture f;
        tool.RenderCpu(f.pipeline, f.context);
        for (int x = 0; x < kSteps; ++x) EXPECT_EQ(f.Out(x).a, Fixture::Ramp(x)) << x;
    }
    TempHome home;
    SetBandPixelBudget(64);
    Pipeline pipeline;
    CpuContext engine;
    FloatBufferRGBA picture;
    ASSERT_TRUE(picture.AllocatePixels(16, 12, false));
    const float alphas[3] = {1.0f, 0.5f, 0.0f};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) picture.Row(y)[x] = {0.3f + 0.02f * x, 0.4f, 0.5f - 0.01f * y, alphas[(x + y) % 3]};
    VirtualImageBuffer& frame = *engine.ScratchImage(0);
    ASSERT_TRUE(frame.CreateTiles(16, 12, 1, 1));
    ASSERT_TRUE(frame.GetTile(0, 0)->Store(picture, 0, 0));
    BandJob job{&pipeline, &tool};
    ASSERT_TRUE(engine.ForEachTile(0, 0, &RenderBand, &job, nullptr, 0.0, 1.0));
    SetBandPixelBudget(kEditorBandBudget);
    FloatBufferRGBA result;
    ASSERT_TRUE(frame.ReadRegion({0, 0, 16, 12}, result));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(result.Row(y)[x].a, alphas[(x + y) % 3]) << x << "," << y;
            ASSERT_TRUE(std::isfinite(result.Row(y)[x].r)) << x << "," << y;
        }
}

TEST(IOToolsCpu, PanalogOutputPassesTheImageThrough) {
    Fixture f;
    Algorithm::PanalogOutput tool;
    tool.RenderCpu(f.pipeline, f.context);
    ExpectCurve(f, 1, [](double v) { return v; }, 0.0, "pass-through");
}

TEST(IOToolsCpu, ShortValueListsReadAsZero) {
    Fixture f;
    Algorithm::VideoInput tool;
    tool.values.clear();  // gamma 0 (every value becomes 1), switches off, gray references 0
    tool.RenderCpu(f.pipeline, f.context);
    EXPECT_NEAR(f.Out(kSteps / 2).r, 18.0f, 1e-5);  // a reference of 0.01 or less gives the gain 18
    EXPECT_NEAR(f.Out(kSteps / 2).a, 1.0f, 1e-6);
}

TEST(IOToolsCpu, DensityAndIntermediate) {
    {
        Fixture f;  // no change runs no pass: the loaded image is still the current one
        std::unique_ptr<PipelineScope::ToolBase> density(CreateTool('dens'));
        density->values = {0.0, 0.0};
        density->RenderCpu(f.pipeline, f.context);
        EXPECT_EQ(f.context.CurrentImage(), &f.context.fullImage);
        density->values = {0.0, 1.0};  // one stop: red, green and blue doubled, alpha kept
        density->RenderCpu(f.pipeline, f.context);
        ExpectCurve(f, 0, [](double v) { return 2 * v; }, 1e-6, "density gain");
        ExpectCurve(f, 3, [](double v) { return v; }, 0.0, "density alpha");
    }
    {
        Fixture f;
        std::unique_ptr<PipelineScope::ToolBase> store(CreateTool('intr')), blend(CreateTool('intr')), gamma(CreateTool('ouga'));
        blend->values = {1.0, 1.0, 0.0};  // nothing stored yet in this frame: no change
        blend->RenderCpu(f.pipeline, f.context);
        EXPECT_EQ(f.context.CurrentImage(), &f.context.fullImage);
        store->values = {1.0, 0.0, 0.0};
        gamma->values = {0.5, 0.0};  // squares the image after the store
        store->RenderCpu(f.pipeline, f.context);
        gamma->RenderCpu(f.pipeline, f.context);
        blend->values = {1.0, 1.0, 0.25};  // a quarter of the squared image, three quarters of the stored one
        blend->RenderCpu(f.pipeline, f.context);
        ExpectCurve(f, 1, [](double v) { return 0.25 * v * v + 0.75 * v; }, 1e-5, "store and blend");
        blend->values = {3.0, 1.0, 0.0};  // no such target
        blend->RenderCpu(f.pipeline, f.context);
        ExpectCurve(f, 1, [](double v) { return 0.25 * v * v + 0.75 * v; }, 1e-5, "target 3");
    }
}

TEST(IOToolsCpu, HueTurnsByDegrees) {
    Fixture f;
    f.context.fullImage.Row(0)[1] = {0.8f, 0.2f, 0.2f, 0.6f};  // red
    std::unique_ptr<PipelineScope::ToolBase> hue(CreateTool('huer'));
    hue->values = {0.0};
    hue->RenderCpu(f.pipeline, f.context);
    EXPECT_EQ(f.context.CurrentImage(), &f.context.fullImage);  // no turn, no pass
    hue->values = {120.0};  // red becomes green; alpha kept
    hue->RenderCpu(f.pipeline, f.context);
    EXPECT_NEAR(f.Out(1).r, 0.2f, 1e-5);
    EXPECT_NEAR(f.Out(1).g, 0.8f, 1e-5);
    EXPECT_EQ(f.Out(1).a, 0.6f);
    hue->values = {240.0};  // a full turn in all
    hue->RenderCpu(f.pipeline, f.context);
    EXPECT_NEAR(f.Out(1).r, 0.8f, 1e-5);
    EXPECT_NEAR(f.Out(1).g, 0.2f, 1e-5);
}
