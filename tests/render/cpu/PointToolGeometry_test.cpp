#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ExceptionInfo.h"
#include "platform/imaging/CpuFeatures.h"
#include "tests/render/cpu/PointToolRenderHarness.h"

namespace {

using RenderTest::Harness;
using RenderTest::Make;

void Grey(FloatBufferRGBA& img, int w, int h) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = {0.2f + 0.01f * x, 0.5f, 0.3f + 0.02f * y, 0.75f};
}

void Copy(const FloatBufferRGBA& from, FloatBufferRGBA& to, int x0, int y0, int w, int h) {
    ASSERT_TRUE(to.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) to.Row(y)[x] = from.Row(y0 + y)[x0 + x];
}

// Tiles of a tiled render see the whole picture's geometry through the working size and their origin.
TEST(PointToolGeometry, TilesRenderTheirPartOfTheWholeFrame) {
    const struct {
        ToolId id;
        std::vector<double> values;
    } tools[] = {
        {'vign', {10, -20, 0.6, 0.3, 0.4, 80, 1, 0.2, 0.5, 1.0}},
        {'grad', {-30, 40, 20, -10, 0.3, 90, 0, 0.5, 1, 2}},
        {'spex', {1, 15, 10, 0.5, 0.5, 0.3, 100, 1, 0.5, 2}},
        {'grex', {1, -20, -50, 10, 50, 0.6, 80, 1, 1, 1}},
    };
    FloatBufferRGBA whole;
    Grey(whole, 24, 18);
    for (const auto& t : tools) {
        SCOPED_TRACE(testing::Message() << "tool " << std::string(1, char(t.id >> 24)) << char(t.id >> 16) << char(t.id >> 8) << char(t.id));
        auto tool = Make(t.id, t.values);
        Harness h;
        h.pipeline.SetPixelAspect(1.5);
        h.Load(whole);
        FloatBufferRGBA expected;
        Copy(h.Render(*tool), expected, 0, 0, 24, 18);
        for (int ty = 0; ty < 18; ty += 9)
            for (int tx = 0; tx < 24; tx += 8) {
                FloatBufferRGBA tile;
                Copy(whole, tile, tx, ty, 8, 9);
                h.Load(tile, tx, ty, 24, 18);
                const FloatBufferRGBA& out = h.Render(*tool);
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 8; ++x) {
                        const FloatPixelRGBA a = out.Row(y)[x], b = expected.Row(ty + y)[tx + x];
                        EXPECT_NEAR(a.r, b.r, 1e-5f) << tx + x << ", " << ty + y;
                        EXPECT_NEAR(a.b, b.b, 1e-5f) << tx + x << ", " << ty + y;
                        EXPECT_NEAR(a.a, b.a, 1e-5f) << tx + x << ", " << ty + y;
                    }
            }
    }
}

// The same picture stored bottom first gets the same shape on the same picture rows: a row-order
// slip of even one row shows as a difference where the weight falls off.
TEST(PointToolGeometry, EveryPlacedShapeLandsTheSameWhicheverRowComesFirst) {
    const struct {
        ToolId id;
        std::vector<double> values;
    } tools[] = {
        {'vign', {10, -20, 0.6, 0.3, 0.4, 80, 1, 0.2, 0.5, 1.0}},
        {'grad', {-30, 40, 20, -10, 0.3, 90, 0, 0.5, 1, 2}},
        {'grad', {0, -45, 0, 45, 0.5, 100, 0, 0.2, 1, 2}},
        {'spex', {1, 10, -25, 0.3, 0.5, 0.5, 100, 1, 1, 1}},
        {'grex', {1, -20, -40, 10, 45, 0.5, 100, 1, 0.5, 1}},
        {'ssfl', {100, 25, -10, 0.4, 1, 0.5, 100, 1, 1, 1}},
        // The weight itself (mode 1): a soft rectangle, off centre and turned.
        {'msk2', {0, 1, 0, 10, 20, 25, 15, 30, 60, 0, 0, 0}},
        {'edgs', {8, 3, 10, -20, 0.3, 0.5}},
        {'film', {6, 3, -10, -30, 20, 25, 0}},
    };
    for (int height : {31, 20}) {
        FloatBufferRGBA picture, upside, plain;
        Grey(picture, 10, height);
        // Stripes, so that the blurring tools have something to blur.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 10; ++x) picture.Row(y)[x].g += (x / 2 + y / 3) % 2 ? 0.3f : 0.0f;
        Copy(picture, upside, 0, 0, 10, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 10; ++x) upside.Row(y)[x] = picture.Row(height - 1 - y)[x];
        for (const auto& t : tools) {
            SCOPED_TRACE(testing::Message() << "height " << height << " tool " << char(t.id >> 24) << char(t.id >> 16)
                                            << char(t.id >> 8) << char(t.id));
            auto tool = Make(t.id, t.values);
            Harness h;
            h.pipeline.SetPixelAspect(1.2);
            h.Load(picture);
            Copy(h.Render(*tool), plain, 0, 0, 10, height);
            h.pipeline.rowsAscending = 1;
            h.Load(upside);
            const FloatBufferRGBA& flipped = h.Render(*tool);
            float worst = 0.0f;
            bool changed = false;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < 10; ++x) {
                    const FloatPixelRGBA a = flipped.Row(height - 1 - y)[x], b = plain.Row(y)[x], p = picture.Row(y)[x];
                    for (float d : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) worst = std::max(worst, std::fabs(d));
                    changed = changed || std::fabs(b.r - p.r) > 1e-3f;
                }
            EXPECT_LE(worst, 2e-6f);
            EXPECT_TRUE(changed) << "the tool must change the fixture";
        }
    }
}

TEST(PointToolGeometry, CentredSpotOfRadiusOneReachesTheCorners) {
    FloatBufferRGBA picture;
    Grey(picture, 9, 7);
    Harness h;
    h.Load(picture);
    // No soft edge to speak of: everything strictly inside the circle is doubled.
    auto spot = Make('spex', {1, 0, 0, 1, 0.01, 0.5, 100, 1, 1, 1});
    const FloatBufferRGBA& out = h.Render(*spot);
    // Pixel (0, 0) is the frame's corner, exactly on the circle; its neighbours inside are doubled.
    EXPECT_FLOAT_EQ(out.Row(0)[0].g, 0.5f);
    EXPECT_FLOAT_EQ(out.Row(1)[1].g, 1.0f);
    EXPECT_FLOAT_EQ(out.Row(6)[8].g, 1.0f);
    EXPECT_FLOAT_EQ(out.Row(0)[4].g, 1.0f);
}

TEST(PointToolRenderFailures, EachToolFailsAsItsRenderSays) {
    Harness h;
    h.context.fullImage.FreePixels();  // no picture: no step can be opened
    h.context.BeginFrame(false);
    for (ToolId id : {'spex', 'grex', 'cont', 'blby', 'crev', 'flex', 'expo', 'fltr', 'mono', 'wmcl', 'satu'}) {
        auto tool = Make(id, id == 'cont' ? std::vector<double>{1, 0.5, 0} : std::vector<double>{});
        EXPECT_NO_THROW(tool->RenderCpu(h.pipeline, h.context));
    }
    for (ToolId id : {'vign', 'grad'}) {
        auto tool = Make(id);
        try {
            tool->RenderCpu(h.pipeline, h.context);
            ADD_FAILURE() << "no exception";
        } catch (const App::ExceptionInfo& e) {
            EXPECT_EQ(e.code, 14);
            EXPECT_TRUE(e.message.empty());
        }
    }
}

// The bleach bypasses and Monochrome keep the picture's alpha whichever dot-product path runs, also
// as the first step of a frame, when their destination is a pooled buffer holding old pixels.
TEST(PointToolAlpha, DotProductToolsKeepTheSourceAlphaOnEveryPath) {
    FloatBufferRGBA picture;
    Grey(picture, 5, 4);
    for (int level : {1, 3}) {
        Imaging::SetCpuLevelOverride(level);
        Harness h;
        h.Load(picture);
        // Leave garbage in the pool: a frame whose result buffer goes back to the free list.
        h.context.BeginFrame(false);
        h.context.MulVec(7, 7, 7, 123);
        for (ToolId id : {'blby', 'nbby', 'mono'}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " tool " << id);
            auto tool = Make(id, {60, 0, 0.2});
            const FloatBufferRGBA& out = h.Render(*tool);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) EXPECT_EQ(out.Row(y)[x].a, 0.75f);
            // And again in place, after another step.
            h.context.BeginFrame(false);
            h.context.MulScalar(2.0);
            tool->RenderCpu(h.pipeline, h.context);
            EXPECT_EQ(h.context.CurrentImage()->Row(3)[4].a, 0.75f);
        }
    }
    Imaging::SetCpuLevelOverride(-1);
}

}  // namespace

namespace {

// Which matte a tool shows for a shown-parameter index with its matte switch on, and what index it leaves.
TEST(PointToolMatteViews, TheShownRangeSelectsTheMatte) {
    FloatBufferRGBA picture;
    ASSERT_TRUE(picture.AllocatePixels(3, 1, false));
    picture.Row(0)[0] = {0.1f, 0.1f, 0.1f, 1};
    picture.Row(0)[1] = {0.45f, 0.45f, 0.45f, 1};
    picture.Row(0)[2] = {0.9f, 0.9f, 0.9f, 1};
    // Thresholds 0.3 (shadow), 0.5 (mid-tone), 0.6 (highlight); a grey's luma is its value.
    auto shadow = [](float y) { return std::clamp((0.3f - y) / 0.3f, 0.0f, 1.0f); };
    auto mid = [](float y) { return std::clamp(y <= 0.5f ? y / 0.5f : (y - 1) / (0.5f - 1), 0.0f, 1.0f); };
    auto high = [](float y) { return std::clamp((y - 0.6f) / 0.6f, 0.0f, 1.0f); };
    struct Row {
        ToolId id;
        int valueCount, shown;
        float (*matte)(float);  // null: the effect, and the index goes back to -1
    };
    const Row rows[] = {
        {'3wcc', 14, 0, +shadow}, {'3wcc', 14, 1, +mid}, {'3wcc', 14, 2, +high}, {'3wcc', 14, 7, +shadow},
        {'3wcc', 14, -1, nullptr}, {'3wcc', 13, 1, nullptr},
        {'dsat', 11, 1, +shadow}, {'dsat', 11, 4, +mid},  {'dsat', 11, 5, +high}, {'dsat', 11, -1, nullptr},
        {'dsat', 10, 4, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.id == '3wcc' ? "3wcc" : "dsat") << " values " << r.valueCount << " shown " << r.shown);
        auto tool = Make(r.id);
        tool->values.resize(static_cast<size_t>(r.valueCount));
        if (r.id == '3wcc') {
            const double v[] = {0.3, 0.5, 0.6, 100, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
            std::copy(v, v + r.valueCount, tool->values.begin());
        } else {
            const double v[] = {100, 100, 100, 0.3, 0.5, 0.6, 0, 0.3, 0.6, 0.1, 1};
            std::copy(v, v + r.valueCount, tool->values.begin());
        }
        tool->shownParameter = r.shown;
        Harness h;
        h.Load(picture);
        const FloatBufferRGBA& out = h.Render(*tool);
        for (int x = 0; x < 3; ++x) {
            const float y = picture.Row(0)[x].r;
            const float want = r.matte ? r.matte(y) : y;
            EXPECT_NEAR(out.Row(0)[x].g, want, 1e-5f) << x;
            if (r.matte) {
                EXPECT_NEAR(out.Row(0)[x].a, want, 1e-5f) << x;
            }
        }
        EXPECT_EQ(tool->shownParameter, r.matte ? r.shown : -1);
    }
}

}  // namespace
