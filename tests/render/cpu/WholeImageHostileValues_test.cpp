// Values no panel offers, as a look file may hold them: every whole-image tool of this family
// finishes, whole and in bands, and leaves a picture of the frame's size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "support/FloatImages.h"
#include "WholeImageHarness.h"

TEST(WholeImageTools, HugeCountsAndRadiiFinish) {
    struct Case {
        ToolId id;
        std::vector<double> values;
    };
    const double big = 1e30, count = 1e300;
    const std::vector<Case> cases = {
        {'film', {big, count, 0.0, -25.0, 0.0, 25.0, 0.0}},
        {'film', {-big, -count, big, -big, -big, big, count}},
        {'film', {40.0, 3.0, big, 0.0, -big, 0.0, 0.0}},
        {'star', {big, 0.1, big, 60.0, count, 1.0, 1.0, 1.0, 0.0}},
        {'star', {-big, -big, -big, -60.0, -count, 0.0, 0.0, 0.0, 1.0}},
        {'fgrn', {1.0, big, big, big, big, -big, big, big, big, 1.0, 1.0, 1.0, count}},
        {'fgrn', {0.0, 50.0, 0.0, 0.0, 0.0, 1.0, -big, -big, -big, 1.0, 1.0, 1.0, 0.0}},
        {'chab', {count, -count, 0.0}},
        {'chab', {-count, -count, -count}},
        {'chab', {count, count, count}},
    };
    WholeImage::Harness h(64);
    FloatBufferRGBA picture;
    TestImages::FillNoise(picture, 13, 11, 8);
    for (const Case& c : cases) {
        std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(c.id));
        ASSERT_TRUE(tool);
        tool->values = c.values;
        FloatBufferRGBA whole, banded;
        h.RenderWhole(*tool, picture, whole);
        h.RenderTiled(*tool, picture, banded);
        EXPECT_EQ(whole.width, 13);
        EXPECT_EQ(whole.height, 11);
        EXPECT_EQ(banded.width, 13);
    }
}
