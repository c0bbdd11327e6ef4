// The reduced-copy whole-image pass of the blur, flare, streak and edge-softness tools, against
// their whole-picture renders.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/ExceptionInfo.h"
#include "render/cpu/ReducedPassCommon.h"
#include "support/FloatImageFixture.h"
#include "tests/render/cpu/ReducedPassTools.h"

namespace {

using namespace ReducedTest;

struct ToolCase {
    const char* name;
    ToolId id;
    std::vector<double> values;
};

const ToolCase kTools[] = {
    {"Telecine", 'tele', {100, 60, 0.5}},
    {"Diffusion", 'diff', {100, 3, 40, 20, 0.5, 0.25, 0.9, 0.8, 1.1}},
    {"Diffusion, negative bias", 'diff', {60, 2, 70, 0, -1, 0, 1, 1, 1}},
    {"Deflare", 'dflr', {100, 70, -0.5}},
    {"Anamorphic", 'anam', {80, 0.5, 0.4, 1, 0, 0, 1, 0.8, 0.6, 0}},
    {"Anamorphic, reflection", 'anam', {80, 0.5, 0.4, 1, 1, 0.5, 1, 0.8, 0.6, 0}},
    {"ShutterStreak", 'strk', {100, 1, 0.5}},
    {"EdgeSoftness", 'edgs', {8, 3, 10, -5, 0.6, 0.5}},
};

// A picture with structure in both directions, values 0.05 .. 1.6 (the diffusion glow's power wants
// no negatives).
FloatPixelRGBA Varied(int x, int y) {
    const float v = 0.05f + 0.5f * (1.0f + std::sin(0.37f * x + 0.11f * y * y));
    return {v, 0.8f * v + 0.01f * y, 1.6f - v, 0.5f + 0.01f * x};
}

constexpr int kW = 48, kH = 40;
// Bands of 8 rows, five of them.
constexpr int64_t kBudget = kW * 8;

// Whether pixel (x, y) lies outside EdgeSoftness's first ring circle (the case above): there the
// band pass gives the whole-picture result; inside it mixes the band's own pixels in once more.
bool OutsideFirstRing(int x, int y) {
    const double wa = kW, diag = std::sqrt(double(kW) * kW + double(kH) * kH);
    const double outer = 0.6 * 50 * diag / wa, inner = outer - 0.5 * outer;
    const double r1 = (inner + (outer - inner) / 3) / 100 * wa;
    const double cx = (10 * 0.01 + 0.5) * kW, cy = (-5 * 0.01 + 0.5) * kH;
    return std::hypot(x - cx, y - cy) > r1 + 1;
}

// At factor 1 the reduced copy is the picture itself, blurred whole: every band combines with
// exactly its own part of the whole-picture blur, seams and all.
TEST(ReducedPass, FactorOneBandsEqualTheWholePicture) {
    Renderer renderer(kBudget);
    FloatBufferRGBA picture, whole, tiled;
    Picture(picture, kW, kH, Varied);
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(c.name);
        auto tool = Make(c.id, c.values);
        renderer.RenderWhole(*tool, picture, whole);
        renderer.RenderTiled(*tool, picture, tiled);
        EXPECT_EQ(StateOf(*tool).factor, 1);
        EXPECT_EQ(StateOf(*tool).context, nullptr) << "the pass context lives only as long as the pass";
        int compared = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (c.id == 'edgs' && !OutsideFirstRing(x, y)) continue;
                ++compared;
                const FloatPixelRGBA& a = whole.Row(y)[x];
                const FloatPixelRGBA& b = tiled.Row(y)[x];
                // The whole render sizes its blur by value x 0.01, the pass by value / 100: an ulp apart.
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_NEAR((&a.r)[ch], (&b.r)[ch], 2e-5 * (1 + std::fabs((&a.r)[ch]))) << x << "," << y << " ch " << ch;
            }
        EXPECT_GT(compared, kW * kH / 4);
        // The effect did something: the result is not the picture.
        bool changed = false;
        for (int y = 0; y < kH && !changed; ++y)
            for (int x = 0; x < kW && !changed; ++x) changed = tiled.Row(y)[x].r != picture.Row(y)[x].r;
        EXPECT_TRUE(changed);
    }
}

std::vector<double> progressSeen;
void Progress(double f) { progressSeen.push_back(f); }

// A picture wider than 2048 is reduced by 4 (4100 -> 2050 -> 1025), blurred once and scaled back up
// band by band: on a smooth picture the result follows the whole-picture render closely, a flat
// picture stays flat, and progress runs through both halves in order. The last band, one row at
// row 16, rounds to no row of the 4-row reduced copy and takes its last one.
TEST(ReducedPass, LargePicturesBlurOnceAtAQuarter) {
    constexpr int w = 4100, h = 17;
    Renderer renderer(int64_t{w} * 4);  // bands of four rows
    FloatBufferRGBA smooth, flat, whole, tiled;
    Picture(smooth, w, h, [](int x, int y) {
        const float v = 0.3f + 0.6f * std::sin(x * 0.0015f) * std::sin(x * 0.0015f) + 0.002f * y;
        return FloatPixelRGBA{v, 0.5f * v + 0.2f, 1.0f - 0.4f * v, 1.0f};
    });
    Picture(flat, w, h, [](int, int) { return FloatPixelRGBA{0.7f, 0.4f, 0.2f, 1.0f}; });
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(c.name);
        auto tool = Make(c.id, c.values);
        progressSeen.clear();
        renderer.RenderTiled(*tool, smooth, tiled, &Progress);
        EXPECT_EQ(StateOf(*tool).factor, 4);
        EXPECT_EQ(StateOf(*tool).context, nullptr);
        ASSERT_GE(progressSeen.size(), 4u);
        EXPECT_EQ(progressSeen.front(), 0.0);
        EXPECT_EQ(progressSeen.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(progressSeen.begin(), progressSeen.end()));
        EXPECT_NE(std::find(progressSeen.begin(), progressSeen.end(), 0.5), progressSeen.end());
        if (c.id == 'strk') continue;  // its streaks come from the top and bottom thirds: no smooth counterpart
        renderer.RenderWhole(*tool, smooth, whole);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; x += 7) ASSERT_NEAR(whole.Row(y)[x].r, tiled.Row(y)[x].r, 0.02) << x << "," << y;

        renderer.RenderWhole(*tool, flat, whole);
        renderer.RenderTiled(*tool, flat, tiled);
        const FloatPixelRGBA expected = whole.Row(0)[0];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; x += 3) {
                ASSERT_NEAR(tiled.Row(y)[x].r, expected.r, 1e-4) << x << "," << y;
                ASSERT_NEAR(tiled.Row(y)[x].b, expected.b, 1e-4) << x << "," << y;
                ASSERT_NEAR(whole.Row(y)[x].g, expected.g, 1e-4) << x << "," << y;
            }
    }
}

// Sizes, lengths, counts and radii a look file may hold but no panel offers: each render returns,
// whole and banded, with a finite picture. A ring count of 10^12 would take days unbounded.
TEST(ReducedPass, HostileValuesAreBounded) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const ToolCase hostile[] = {
        {"Telecine, infinite size", 'tele', {inf, 50, 0}},
        {"Telecine, NaN size", 'tele', {nan, 50, 0}},
        {"Diffusion, huge size", 'diff', {1e300, 3, 40, 20, 0, 0, 1, 1, 1}},
        {"Deflare, infinite sizes both ways", 'dflr', {-inf, 50, 0}},
        {"Anamorphic, infinite length", 'anam', {inf, 0.5, 0.4, 0, 1, 0, 1, 1, 1, 0}},
        {"ShutterStreak, infinite length", 'strk', {inf, 0, 0.5}},
        {"EdgeSoftness, huge count and size", 'edgs', {inf, 1e12, 0, 0, 0.5, 0.5}},
        {"EdgeSoftness, huge radius and spread", 'edgs', {20, 4, 0, 0, 1e300, 50}},
        {"EdgeSoftness, NaN count, radius and spread", 'edgs', {20, nan, 0, 0, nan, nan}},
        {"EdgeSoftness, negative spread", 'edgs', {20, 3, 0, 0, 0.5, -7}},
    };
    Renderer renderer(kBudget);
    FloatBufferRGBA picture, out;
    Picture(picture, kW, kH, Varied);
    for (const ToolCase& c : hostile) {
        SCOPED_TRACE(c.name);
        auto tool = Make(c.id, c.values);
        renderer.RenderWhole(*tool, picture, out);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_TRUE(Finite(out.Row(y)[x])) << x << "," << y;
        renderer.RenderTiled(*tool, picture, out);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_TRUE(Finite(out.Row(y)[x])) << x << "," << y;
    }
}

TEST(ReducedPass, BlurSizeLimit) {
    EXPECT_EQ(ReducedPass::LimitBlurSize(0.25), 0.25);
    EXPECT_EQ(ReducedPass::LimitBlurSize(-3.0), -3.0);
    EXPECT_EQ(ReducedPass::LimitBlurSize(1e300), ReducedPass::kMaxBlurSize);
    EXPECT_EQ(ReducedPass::LimitBlurSize(std::numeric_limits<double>::infinity()), ReducedPass::kMaxBlurSize);
    EXPECT_EQ(ReducedPass::LimitBlurSize(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// A band loop that cannot run (no whole picture in scratch image 0) is reported, not passed off as done.
TEST(ReducedPass, AFailedPassThrows) {
    Renderer renderer(kBudget);
    auto tool = Make('tele', {10, 50, 0});
    CpuContext context;
    EXPECT_THROW(tool->RenderTiled(renderer.pipeline, context, nullptr, 0, 1), App::ExceptionInfo);
    EXPECT_EQ(StateOf(*tool).context, nullptr);
}

}  // namespace

// The tools that read the picture as it was before their blur read it where it lies: the loaded
// frame when they come first, the previous tool's buffer after another tool. Both give the same
// bytes (the exposure of one stop before them is exact), and the loaded frame is never written.
TEST(ReducedPass, ToolsReadTheSamePictureFirstOrAfterATool) {
    std::vector<ToolCase> cases(std::begin(kTools), std::end(kTools));
    cases.push_back({"Pop", 'popt', {60, 100}});
    cases.push_back({"Pop, smoothing", 'popt', {-50, 100}});
    cases.push_back({"HighlightRecovery", 'hrcv', {60, 1, 3}});
    cases.push_back({"SwingTilt", 'film', {20, 3, 0, -25, 0, 25, 0}});
    FloatBufferRGBA picture;
    Picture(picture, kW, kH, Varied);
    Renderer renderer(kBudget);
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto exposure = Make('expo', {1.0});
        FloatBufferRGBA exposed;
        Picture(exposed, kW, kH, [&](int x, int y) {
            FloatPixelRGBA p = Varied(x, y);
            p.r *= 2.0f, p.g *= 2.0f, p.b *= 2.0f;
            return p;
        });
        const auto tool = Make(c.id, c.values);
        ASSERT_TRUE(tool);
        FloatBufferRGBA first, after;
        renderer.RenderWhole(*tool, exposed, first);
        CpuContext context;
        ASSERT_TRUE(context.fullImage.AllocatePixels(kW, kH, true));
        for (int y = 0; y < kH; ++y) std::copy_n(picture.Row(y), kW, context.fullImage.Row(y));
        context.BeginFrame(false);
        exposure->RenderCpu(renderer.pipeline, context);
        tool->RenderCpu(renderer.pipeline, context);
        const FloatBufferRGBA& out = *context.CurrentImage();
        Picture(after, kW, kH, [&](int x, int y) { return out.Row(y)[x]; });
        EXPECT_TRUE(Fixture::SameBytes(first, after));
        EXPECT_TRUE(Fixture::SameBytes(context.fullImage, picture)) << "the loaded frame is never written";
        // Pop's push works on midtones, which the brightened picture leaves; its order is what is tested.
        if (c.id != 'popt' || c.values[0] < 0.0) {
            EXPECT_GT(WholeImage::MaxDifference(first, exposed), 0.0f) << "the tool changes the picture";
        }
    }
}
