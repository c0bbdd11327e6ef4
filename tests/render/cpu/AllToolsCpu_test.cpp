// Every tool of the catalogue rendered on the processor at values away from its defaults: no crash,
// no exception, and a finite picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/tools/IOBase.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/ToolValueBounds.h"
#include "tests/render/cpu/PointToolRenderHarness.h"
#include "tests/render/cpu/WholeImageHarness.h"
#include "tests/support/FloatImages.h"

namespace {

// Strictly positive colours from deep shadow to above white, alphas on both sides of 1, odd width.
FloatPixelRGBA Picture(int x, int y) {
    return {0.02f + 0.2f * x, 0.9f - 0.15f * y + 0.01f * x, 0.05f + 0.04f * x * y, y == 1 ? 0.6f : 1.0f};
}

// Where the nudge of every value leaves a path of a tool unused, values chosen to reach it.
const std::vector<std::pair<ToolId, std::vector<std::pair<int, double>>>>& Overrides() {
    static const std::vector<std::pair<ToolId, std::vector<std::pair<int, double>>>> table = {
        {'curv', {{0, 1.0}, {10, -1.0}, {20, 2.0}, {33, 0.4}, {36, 2.2}}},
        {'keyr', {{0, 0.95}, {1, 0.1}, {2, 0.1}, {17, 0.9}, {19, 1.0}, {24, 1.0}}},
        {'powk', {{0, 3.0}, {41, 3.0}, {28, 1.0}, {33, 40.0}, {34, 30.0}, {42, 0.0}, {47, 20.0}, {48, 20.0}}},
        {'msk2', {{0, 1.0}, {1, 2.0}, {5, 30.0}, {6, 20.0}, {7, 30.0}, {8, 50.0}}},
        {'mask', {{1, 1.0}}},
        {'hrcv', {{0, 60.0}, {1, 1.0}, {2, 3.0}}},
        {'popt', {{0, -50.0}}},
        {'rhsl', {{0, 10.0}, {3, 150.0}, {4, -40.0}, {12, 30.0}, {22, -20.0}}},
        {'ssfl', {{0, 80.0}, {3, 0.5}, {6, 70.0}}},
        {'shfl', {{0, 80.0}}},
    };
    return table;
}

TEST(AllToolsCpu, EveryToolRendersAFinitePictureAwayFromItsDefaults) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 7, 5, Picture);
    int kinds = 0;
    for (const ToolKind& kind : ToolCatalogue()) {
        ++kinds;
        const std::string name = kind.className;
        std::unique_ptr<PipelineScope::ToolBase> tool(kind.make());
        ASSERT_NE(tool, nullptr) << name;
        // A small step off every default: selectors and switches mostly keep their choice, amounts move.
        for (int i = 0; i < tool->ValueCount(); ++i) tool->values[static_cast<size_t>(i)] = tool->DefaultValue(i) + 0.3;
        for (const auto& [id, values] : Overrides())
            if (id == kind.id)
                for (const auto& [index, value] : values) tool->values[static_cast<size_t>(index)] = value;

        RenderTest::Harness h;
        h.Load(picture);
        // Twice: the second render reuses whatever the first one kept.
        for (int pass = 0; pass < 2; ++pass) {
            const FloatBufferRGBA* out = nullptr;
            ASSERT_NO_THROW(out = &h.Render(*tool)) << name << " pass " << pass;
            ASSERT_GE(out->width, 7) << name;
            ASSERT_GE(out->height, 5) << name;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    for (int c = 0; c < 4; ++c) {
                        ASSERT_TRUE(std::isfinite(TestImages::Channel(out->Row(y)[x], c)))
                            << name << " pass " << pass << " at " << x << "," << y << " channel " << c;
                    }
        }
    }
    EXPECT_EQ(kinds, 66);
}

// Whether every channel of the picture is finite; names the first pixel that is not.
::testing::AssertionResult AllFinite(const FloatBufferRGBA& out) {
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (const float v = TestImages::Channel(out.Row(y)[x], c); !std::isfinite(v))
                    return ::testing::AssertionFailure() << "channel " << c << " at " << x << "," << y << " is " << v;
    return ::testing::AssertionSuccess();
}

// Values no panel offers, as a damaged look or a careless host gives them: every count a tool takes
// from its values (passes, iterations, rings, taps, radii in pixels) is bounded by the tool, and every
// value is kept where the tool's maths stays finite, so each render completes with a finite picture,
// whole and in bands, whatever the values.
TEST(AllToolsCpu, EveryToolBoundsItsCountsAtHugeNegativeAndNonFiniteValues) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 7, 5, Picture);
    const double hostile[] = {1e9, -1e9, 1e300, -1e300, std::nan(""), HUGE_VAL, -HUGE_VAL};
    WholeImage::Harness banded(16);
    for (const ToolKind& kind : ToolCatalogue())
        for (double v : hostile) {
            const std::string what = std::string(kind.className) + " at " + std::to_string(v);
            std::unique_ptr<PipelineScope::ToolBase> tool(kind.make());
            for (double& value : tool->values) value = v;
            RenderTest::Harness h;
            h.Load(picture);
            const FloatBufferRGBA* out = nullptr;
            EXPECT_NO_THROW(out = &h.Render(*tool)) << what;
            if (out) {
                EXPECT_GE(out->width, 7) << what;
                EXPECT_TRUE(AllFinite(*out)) << what;
            }
            FloatBufferRGBA bands;
            EXPECT_NO_THROW(banded.RenderTiled(*tool, picture, bands)) << what;
            EXPECT_TRUE(AllFinite(bands)) << what << " in bands";
        }
}

// One value far off and the rest at their defaults, as a look with one damaged value holds them.
TEST(AllToolsCpu, EveryToolStaysFiniteWithOneValueFarOff) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 7, 5, Picture);
    const double far[] = {1e300, -1e300, 1e4, -1e4, std::nan("")};
    for (const ToolKind& kind : ToolCatalogue())
        for (int i = 0; i < kind.valueCount; ++i)
            for (double v : far) {
                const std::string what = std::string(kind.className) + " value " + std::to_string(i) + " at " + std::to_string(v);
                std::unique_ptr<PipelineScope::ToolBase> tool(kind.make());
                tool->values[static_cast<size_t>(i)] = v;
                RenderTest::Harness h;
                h.Load(picture);
                const FloatBufferRGBA* out = nullptr;
                EXPECT_NO_THROW(out = &h.Render(*tool)) << what;
                if (out) {
                    EXPECT_TRUE(AllFinite(*out)) << what;
                }
            }
}

// Every value of every tool, one at a time with the rest at their defaults, at large values and at
// the edges of the range it renders with: every finite value gives a finite picture, whole and in
// bands. The I/O tools render their effective values, which a link or a look may set to anything.
TEST(AllToolsCpu, EveryValueAtLargeValuesAndItsBoundsEdgeGivesAFinitePicture) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 7, 5, Picture);
    WholeImage::Harness banded(16);
    for (const ToolKind& kind : ToolCatalogue())
        for (int i = 0; i < kind.valueCount; ++i) {
            const ValueRange range = ToolValueRange(kind.id, i);
            for (double v : {16.0, 64.0, 1000.0, 1e5, -1e5, range.low, range.high}) {
                const std::string what = std::string(kind.className) + " value " + std::to_string(i) + " at " + std::to_string(v);
                std::unique_ptr<PipelineScope::ToolBase> tool(kind.make());
                tool->values[static_cast<size_t>(i)] = v;
                if (auto* io = dynamic_cast<PipelineScope::IOBase*>(tool.get())) io->effectiveValues = io->values;
                RenderTest::Harness h;
                h.Load(picture);
                const FloatBufferRGBA* out = nullptr;
                EXPECT_NO_THROW(out = &h.Render(*tool)) << what;
                if (out) {
                    EXPECT_TRUE(AllFinite(*out)) << what;
                }
                FloatBufferRGBA bands;
                EXPECT_NO_THROW(banded.RenderTiled(*tool, picture, bands)) << what;
                EXPECT_TRUE(AllFinite(bands)) << what << " in bands";
            }
        }
}

}  // namespace

namespace {

// Values from a damaged look file or a careless host: the renders of these tools turn every one into
// some picture (finite or not) without a crash, an exception or an undefined conversion.
TEST(AllToolsCpu, WildValuesNeverCrashTheMatteCurveAndCorrectionRenders) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 7, 5, Picture);
    const ToolId ids[] = {'curv', 'shfl', 'ssfl', 'mask', 'msk2', 'keyr', 'powk', 'lgg2',
                          'cdl1', 'ascs', 'popt', 'hrcv', 'skin', 'flip', 'rhsl', 'intr'};
    const double wild[] = {std::nan(""), 1e300, -1e300, HUGE_VAL, -3.0};
    for (ToolId id : ids)
        for (double v : wild) {
            std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(id));
            for (double& value : tool->values) value = v;
            RenderTest::Harness h;
            h.Load(picture);
            EXPECT_NO_THROW(h.Render(*tool)) << FindToolKind(id)->className << " at " << v;
        }
}

}  // namespace
