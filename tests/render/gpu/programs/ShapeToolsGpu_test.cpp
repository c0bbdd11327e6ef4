// The shape tools on the card against their processor renders, over one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

#include "core/tools/grad_Gradient.h"
#include "core/tools/grex_GradExposure.h"
#include "core/tools/spex_SpotExposure.h"
#include "core/tools/vign_Vignette.h"
#include "support/GpuCompare.h"

namespace {

void Picture(FloatBufferRGBA& img, int w, int h) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Row(y)[x] = {0.02f * static_cast<float>(x) + 0.1f, 0.03f * static_cast<float>(y) + 0.2f,
                             1.2f - 0.01f * static_cast<float>(x + y), 1.0f};
}

template <class Tool>
std::unique_ptr<PipelineScope::ToolBase> Made(std::initializer_list<double> values) {
    auto tool = std::make_unique<Tool>();
    tool->values.assign(values);
    return tool;
}

}  // namespace

// Every value moved off its neutral setting, the pixel aspect and the vertical flip too. The weights
// are the same maths on both sides; 1e-3 leaves room for the card's power and reciprocal square root.
TEST(ShapeToolsGpu, CardAgreesWithTheProcessor) {
    GpuHarness::PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA picture;
    Picture(picture, 40, 28);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<PipelineScope::ToolBase>()> make;
    };
    const Case cases[] = {
        {"vign", [] { return Made<Algorithm::Vignette>({10, -15, 0.6, 0.5, 0.3, 80, 0.5, 0.3, 0.6, 1.4}); }},
        {"grad", [] { return Made<Algorithm::Gradient>({-30, -20, 25, 30, 0.7, 70, -0.5, 1.5, 0.6, 0.3}); }},
        {"spex", [] { return Made<Algorithm::SpotExposure>({1.0, -10, 12, 0.5, 0.4, 0.4, 90, 1.2, 0.8, 1.0}); }},
        {"grex", [] { return Made<Algorithm::GradExposure>({-1.0, -30, -20, 25, 30, 0.3, 60, 1.2, 0.8, 1.0}); }},
    };
    for (const double aspect : {1.0, 1.5})
        for (const int flipped : {0, 1})
            for (const Case& c : cases) {
                card.pipeline.SetPixelAspect(aspect);
                card.pipeline.rowsAscending = flipped;
                const auto tool = c.make();
                GpuHarness::ChannelDifference diff;
                ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, {tool.get()}, picture, diff)) << c.name;
                // Colour only: the processor's kernels scale alpha by the tools' fourth gain, 0.
                EXPECT_LT(std::max({diff.channel[0], diff.channel[1], diff.channel[2]}), 1e-3f) << c.name << " aspect " << aspect << " flipped " << flipped << ": " << diff;
            }
}
