// The shutter streak, star filter, film grain, skin overlay and auto shoulder on the card: their
// passes load and draw on Mesa, and their renders of a real photograph agree with the processor's
// as closely as the two renderers' maths allow (each tolerance says why).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/tools/ashl_AutoShoulder.h"
#include "core/tools/fgrn_FilmGrain.h"
#include "core/tools/skin_SkinOverlay.h"
#include "core/tools/star_StarFilter.h"
#include "core/tools/strk_ShutterStreak.h"
#include "support/GpuCompare.h"
#include "support/GpuTestTools.h"
#include "support/PhotoOnCard.h"

namespace {

using GpuHarness::ChannelDifference;
using Values = std::vector<std::pair<int, double>>;

template <class Tool>
std::unique_ptr<Tool> Made(const Values& values) {
    auto tool = std::make_unique<Tool>();
    for (const auto& [index, value] : values) tool->values[static_cast<size_t>(index)] = value;
    return tool;
}

std::string Named(const char* id, const Values& values) {
    std::string name = id;
    for (const auto& [index, value] : values) name += " [" + std::to_string(index) + "]=" + std::to_string(value);
    return name;
}

// Mean and standard deviation per colour channel of what a render changed.
struct Change {
    double mean[3] = {0, 0, 0}, deviation[3] = {0, 0, 0};
};

Change ChangeOf(const FloatBufferRGBA& out, const FloatBufferRGBA& in) {
    Change c;
    const double n = static_cast<double>(in.width) * in.height;
    for (int ch = 0; ch < 3; ++ch) {
        double sum = 0.0, squares = 0.0;
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x) {
                const double d = (&out.Row(y)[x].r)[ch] - (&in.Row(y)[x].r)[ch];
                sum += d;
                squares += d * d;
            }
        c.mean[ch] = sum / n;
        c.deviation[ch] = std::sqrt(std::max(0.0, squares / n - c.mean[ch] * c.mean[ch]));
    }
    return c;
}

std::ostream& operator<<(std::ostream& out, const Change& c) {
    for (int ch = 0; ch < 3; ++ch) out << " [" << ch << "] mean " << c.mean[ch] << " sd " << c.deviation[ch];
    return out;
}

void Flat(FloatBufferRGBA& img, int w, int h, float v) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = {v, v, v, 1.0f};
}

// Fragments drawn between two places of a chain: an occlusion query begun by one tool, ended by
// another. It counts the passes a hook draws and their sizes.
class SampleCounter {
public:
    SampleCounter() {
        gen_ = reinterpret_cast<PFNGLGENQUERIESARBPROC>(GLProcAddress("glGenQueriesARB"));
        begin_ = reinterpret_cast<PFNGLBEGINQUERYARBPROC>(GLProcAddress("glBeginQueryARB"));
        end_ = reinterpret_cast<PFNGLENDQUERYARBPROC>(GLProcAddress("glEndQueryARB"));
        result_ = reinterpret_cast<PFNGLGETQUERYOBJECTUIVARBPROC>(GLProcAddress("glGetQueryObjectuivARB"));
        delete_ = reinterpret_cast<PFNGLDELETEQUERIESARBPROC>(GLProcAddress("glDeleteQueriesARB"));
    }
    ~SampleCounter() {
        if (query_ && delete_) delete_(1, &query_);
    }
    bool Usable() const { return gen_ && begin_ && end_ && result_ && delete_; }
    void Begin() {
        if (!query_) gen_(1, &query_);
        begin_(GL_SAMPLES_PASSED_ARB, query_);
    }
    void End() { end_(GL_SAMPLES_PASSED_ARB); }
    GLuint Samples() const {
        GLuint n = 0;
        result_(query_, GL_QUERY_RESULT_ARB, &n);
        return n;
    }

    struct Mark : PipelineScope::ToolBase {
        SampleCounter* counter;
        bool begin;
        Mark(SampleCounter* c, bool b) : ToolBase('test', 1, 0), counter(c), begin(b) {}
        ToolBase* Clone() const override { return nullptr; }
        void BuildGpuProgram(Pipeline&) override { begin ? counter->Begin() : counter->End(); }
        void RenderCpu(Pipeline&, CpuContext&) override {}
    };

private:
    PFNGLGENQUERIESARBPROC gen_ = nullptr;
    PFNGLBEGINQUERYARBPROC begin_ = nullptr;
    PFNGLENDQUERYARBPROC end_ = nullptr;
    PFNGLGETQUERYOBJECTUIVARBPROC result_ = nullptr;
    PFNGLDELETEQUERIESARBPROC delete_ = nullptr;
    GLuint query_ = 0;
};

class StreakGrainTools : public GpuHarness::PhotoOnCard {
protected:
    // Both renders of one tool (a twin for each side: the hooks reset the shown index).
    void Render(const std::function<std::unique_ptr<PipelineScope::ToolBase>()>& make, const FloatBufferRGBA& picture,
                FloatBufferRGBA& onProcessor, FloatBufferRGBA& onCard) {
        const auto cpu = make(), gpu = make();
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, {cpu.get()}, picture, onProcessor));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {gpu.get()}, picture, onCard));
    }

    // Fragments the tool's hook draws over the picture, from its first draw to the program it
    // leaves open (not drawn by the hook).
    GLuint SamplesOf(PipelineScope::ToolBase& tool, const FloatBufferRGBA& picture) {
        SampleCounter counter;
        EXPECT_TRUE(counter.Usable());
        if (!counter.Usable()) return 0;
        SampleCounter::Mark begin(&counter, true), end(&counter, false);
        FloatBufferRGBA out;
        EXPECT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {&begin, &tool, &end}, picture, out));
        return counter.Samples();
    }
};

// ---- Shutter streak -----------------------------------------------------------------------------

// The streak term differs by design in three places: the card shrinks the frame by a 7-tap
// filter where the processor takes the mean of three rows, it smears with its octave blur (length
// 1.5 x radius x width) where the processor uses a recursive Gaussian whose sigma comes from its
// own size table (about a quarter of that here), and it reads the stretched band at y / 3 + H / 3
// with the fraction of that position itself. So the card's streaks reach about three times as far
// into the frame and carry 1.5 to 2.5 times the processor's light in total. What both must share:
// the light comes in from both frame edges only (the middle rows are untouched on both sides), and
// the card's total stays within 0.5 to 3 times the processor's.
TEST_F(StreakGrainTools, ShutterStreakAgreesWithTheProcessor) {
    const Values cases[] = {
        {{0, 20.0}},
        {{0, 40.0}, {1, 1.0}, {2, 0.5}},
        {{0, 10.0}, {1, -1.0}, {2, -0.5}},
    };
    for (const Values& values : cases) {
        SCOPED_TRACE(Named("strk", values));
        FloatBufferRGBA onProcessor, onCard;
        Render([&] { return Made<Algorithm::ShutterStreak>(values); }, photo_, onProcessor, onCard);
        const Change cpu = ChangeOf(onProcessor, photo_), gpu = ChangeOf(onCard, photo_);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_GT(gpu.mean[ch], 0.5 * cpu.mean[ch]) << "card" << gpu << "\nprocessor" << cpu;
            EXPECT_LT(gpu.mean[ch], 3.0 * cpu.mean[ch]) << "card" << gpu << "\nprocessor" << cpu;
        }
        float middle = 0.0f;
        for (int y = photo_.height * 3 / 8; y < photo_.height * 5 / 8; ++y)
            for (int x = 0; x < photo_.width; ++x)
                middle = std::max({middle, std::fabs(onCard.Row(y)[x].g - photo_.Row(y)[x].g),
                                   std::fabs(onProcessor.Row(y)[x].g - photo_.Row(y)[x].g)});
        EXPECT_LT(middle, 1e-3f) << "streak light in the middle rows";
    }
}

// On the card alone: light near the last rows streaks into the first rows of the output (the copy
// placed before the frame), not into the last ones, and the boost is a plain factor on the streak
// term (falloff 0: exponent 1), the same blur feeding both renders.
TEST_F(StreakGrainTools, ShutterStreakRunsInFromTheOppositeEdge) {
    FloatBufferRGBA band, once, twice;
    Flat(band, 48, 60, 0.0f);
    for (int y = 54; y < 60; ++y)
        for (int x = 0; x < 48; ++x) band.Row(y)[x] = {2.0f, 1.0f, 0.5f, 1.0f};
    auto streak = Made<Algorithm::ShutterStreak>({{0, 30.0}});
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {streak.get()}, band, once));
    EXPECT_GT(once.Row(0)[24].r, 0.01f) << "the first row receives the last rows' light";
    EXPECT_LT(once.Row(0)[24].b, once.Row(0)[24].r);
    EXPECT_NEAR(once.Row(50)[24].r, 0.0f, 1e-3f) << "the band at its own place adds nothing above it";
    auto boosted = Made<Algorithm::ShutterStreak>({{0, 30.0}, {1, 1.0}});
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {boosted.get()}, band, twice));
    for (const int y : {0, 3, 8})
        EXPECT_NEAR(twice.Row(y)[24].r, 2.0f * once.Row(y)[24].r, 1e-4f) << y;
}

// ---- Star filter --------------------------------------------------------------------------------

// By design the card turns each axis in a frame shrunk to 0.7 of the shorter side over the longer
// (0.44 here) where the processor shrinks by the shorter side over the diagonal (0.53), and it
// blurs with its octave blur where the processor uses its recursive Gaussian: the card's streaks
// reach farther and are dimmer per pixel, and pixel by pixel the renders differ by up to the
// highlights' own values. The light both add comes from the same keyed highlights: its mean
// agrees to 25 %. The range preview is the
// same maths on both sides and agrees to 1e-3.
TEST_F(StreakGrainTools, StarFilterAgreesWithTheProcessor) {
    struct Case {
        Values values;
        int shown = -1;
    };
    const Case cases[] = {
        {{{0, 8.0}, {1, 0.6}, {2, 0.2}, {3, 1.0}, {4, 0.0}, {5, 1.0}, {6, 1.0}, {7, 1.0}}},
        {{{0, 15.0}, {1, 0.5}, {2, 0.4}, {3, 2.0}, {4, 30.0}, {5, 1.0}, {6, 0.8}, {7, 0.6}}},
        {{{1, 0.45}, {8, 1.0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Named("star", c.values) + " shown " + std::to_string(c.shown));
        FloatBufferRGBA onProcessor, onCard;
        Render(
            [&] {
                auto tool = Made<Algorithm::StarFilter>(c.values);
                tool->shownParameter = c.shown;
                return tool;
            },
            photo_, onProcessor, onCard);
        const ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
        const Change cpu = ChangeOf(onProcessor, photo_), gpu = ChangeOf(onCard, photo_);
        for (int ch = 0; ch < 3; ++ch) {
            if (c.shown >= 0) {
                EXPECT_LE(d.channel[ch], 1e-3f) << d;
                continue;
            }
            EXPECT_NEAR(gpu.mean[ch], cpu.mean[ch], 0.25 * cpu.mean[ch]) << "card" << gpu << "\nprocessor" << cpu;
        }
    }
}

// At angle 0 one bright texel on black makes a horizontal and a vertical streak through it: light
// along its row and column, none off both axes; both axes start from the image before the tool.
TEST_F(StreakGrainTools, StarAtAngleZeroDrawsARowAndAColumn) {
    FloatBufferRGBA dot, out;
    Flat(dot, 64, 48, 0.0f);
    dot.Row(24)[32] = {4.0f, 4.0f, 4.0f, 1.0f};
    auto star = Made<Algorithm::StarFilter>({{0, 40.0}, {1, 0.5}, {2, 0.2}, {5, 1.0}, {6, 1.0}, {7, 1.0}});
    star->shownParameter = 3;  // no range preview without the view switch; reset after the build
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {star.get()}, dot, out));
    EXPECT_EQ(star->shownParameter, -1);
    for (const int d : {-8, 8}) {
        EXPECT_GT(out.Row(24)[32 + d].r, 0.02f) << "along the row " << d;
        EXPECT_GT(out.Row(24 + d)[32].r, 0.02f) << "along the column " << d;
    }
    EXPECT_LT(out.Row(32)[40].r, 1e-4f);
    EXPECT_LT(out.Row(16)[24].r, 1e-4f);
    EXPECT_GT(out.Row(24)[32].r, 4.0f) << "the texel itself keeps its value and gains both streaks";
}

// Angles are the processor's, in the frame's own rows (row 0 at the top, y downward): at 30
// degrees one bright texel streaks along (cos 30, sin 30) and at right angles to it, and never
// along the mirror images of those axes. With rows stored bottom first the angle is negated, so the
// star stands the same way on the picture. Both renderers, both row orders: (7, 4) lies on the 30
// degree axis to within 0.04 texel, (-4, 7) on the one at right angles; (7, -4) and (4, 7) are
// their mirror images, four texels from either axis.
TEST_F(StreakGrainTools, StarAt30DegreesStreaksAlongTheSameDiagonalsOnBothRenderers) {
    FloatBufferRGBA dot;
    Flat(dot, 64, 48, 0.0f);
    dot.Row(24)[32] = {4.0f, 4.0f, 4.0f, 1.0f};
    const Values values = {{0, 40.0}, {1, 0.5}, {2, 0.2}, {4, 30.0}, {5, 1.0}, {6, 1.0}, {7, 1.0}};
    for (const int flipped : {0, 1}) {
        card_.pipeline.rowsAscending = flipped;
        FloatBufferRGBA onProcessor, onCard;
        Render([&] { return Made<Algorithm::StarFilter>(values); }, dot, onProcessor, onCard);
        const int down = flipped ? -1 : 1;  // memory rows per picture row downward
        for (const auto* out : {&onProcessor, &onCard}) {
            SCOPED_TRACE(std::string(out == &onCard ? "card" : "processor") + (flipped ? ", rows bottom first" : ""));
            const auto at = [&](int dx, int dy) { return out->Row(24 + down * dy)[32 + dx].r; };
            for (const int k : {-1, 1}) {
                EXPECT_GT(at(7 * k, 4 * k), 0.02f) << "on the first axis " << k;
                EXPECT_GT(at(-4 * k, 7 * k), 0.02f) << "on the second axis " << k;
                EXPECT_LT(at(7 * k, -4 * k), 0.1f * at(7 * k, 4 * k)) << "on the first axis' mirror " << k;
                EXPECT_LT(at(4 * k, 7 * k), 0.1f * at(-4 * k, 7 * k)) << "on the second axis' mirror " << k;
            }
        }
    }
    card_.pipeline.rowsAscending = 0;
}

// ---- Film grain ---------------------------------------------------------------------------------

// The grain differs by design: the card blurs its noise with taps of 2^(-3 (i / r)^2), r = 6
// softness + 1, cut off at seven pairs, the processor with its recursive Gaussian of sigma
// 3 softness + 0.5 (nearly the same spread), and the card fades the grain in the highlights by h^4
// where the processor takes o^3. So the renders are compared by what they change: per channel the
// mean and the standard deviation of render minus picture. Both start from the same seeded byte
// noise; with the highlight fade off the deviations agree to 15 % at softness up to 30 %. At full
// softness the card's seven pairs end at two sigma and smooth less: its deviation is up to half
// again the processor's there. The means (2^e > 1 + e lifts them) agree to 0.01.
TEST_F(StreakGrainTools, FilmGrainStatisticsAgreeWithTheProcessor) {
    struct Case {
        Values values;
        double deviation;  // relative tolerance
    };
    const Case cases[] = {
        {{{0, 0.0}, {1, 10.0}, {9, 1.0}, {10, 1.0}, {11, 1.0}}, 0.15},
        {{{0, 1.0}, {1, 10.0}, {2, 80.0}, {3, 0.3}, {6, 20.0}, {7, 20.0}, {8, 30.0}, {9, 1.0}, {10, 1.0}, {11, 1.0}}, 0.15},
        {{{0, 1.0}, {1, 15.0}, {6, 30.0}, {7, 60.0}, {8, 100.0}, {9, 1.0}, {10, 0.8}, {11, 1.2}}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Named("fgrn", c.values));
        FloatBufferRGBA onProcessor, onCard;
        Render([&] { return Made<Algorithm::FilmGrain>(c.values); }, photo_, onProcessor, onCard);
        const Change cpu = ChangeOf(onProcessor, photo_), gpu = ChangeOf(onCard, photo_);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_GT(gpu.deviation[ch], 1e-3) << "the card made grain";
            EXPECT_NEAR(gpu.deviation[ch], cpu.deviation[ch], c.deviation * cpu.deviation[ch]) << "card" << gpu << "\nprocessor" << cpu;
            EXPECT_NEAR(gpu.mean[ch], cpu.mean[ch], 0.01) << "card" << gpu << "\nprocessor" << cpu;
        }
    }
}

// The card's grain of a flat grey, worked out here from the same noise: taps of 2^(-3 (i / r)^2)
// over the pairs the size needs, with the four decimals the program prints, each edge read as its
// last texel, a horizontal pass and then one vertical pass.
std::vector<float> GreyGrain(int w, int h, int32_t seed, double r) {
    std::minstd_rand0 generator(static_cast<std::minstd_rand0::result_type>(seed));
    std::vector<float> noise(static_cast<size_t>(w) * h);
    for (float& v : noise) v = static_cast<float>(generator() & 255u) / 255.0f;
    const int n = std::min(7, std::max(1, static_cast<int>(std::ceil(r))));
    auto printed = [](double v) { return std::round(v * 1e4) / 1e4; };
    double norm = 1.0;
    for (int i = 1; i <= n; ++i) norm += 2.0 * std::exp2(-3.0 * (i / r) * (i / r));
    std::vector<double> weight(static_cast<size_t>(n) + 1);
    weight[0] = printed(1.0 / norm);
    for (int i = 1; i <= n; ++i) weight[static_cast<size_t>(i)] = printed(std::exp2(-3.0 * (i / r) * (i / r)) / norm);
    auto pass = [&](const std::vector<float>& in, bool horizontal) {
        std::vector<float> out(in.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto at = [&](int d) {
                    const int xx = horizontal ? std::clamp(x + d, 0, w - 1) : x;
                    const int yy = horizontal ? y : std::clamp(y + d, 0, h - 1);
                    return static_cast<double>(in[static_cast<size_t>(yy) * w + xx]) - 0.5;
                };
                double v = 0.5 + at(0) * weight[0];
                for (int i = 1; i <= n; ++i) v += (at(i) + at(-i)) * weight[static_cast<size_t>(i)];
                out[static_cast<size_t>(y) * w + x] = static_cast<float>(v);
            }
        return out;
    };
    return pass(pass(noise, true), false);
}

// Softness 0 (r = 1) and 100 % (r = 7) both fit one pass: exactly one horizontal and one vertical
// tap pass run (four frames drawn: the image so far, its snapshot and the two), and the grain is
// the one worked out above (away from the edges, where the taps read the targets beyond the
// frame). Above 100 % a round of capped passes runs first: six frames. Softness comes from looks:
// an enormous value stops at 16 rounds instead of looping without end, a NaN one takes one pair.
TEST_F(StreakGrainTools, FilmGrainRunsOnePairOfTapPassesUpToFullSoftness) {
    constexpr int kW = 48, kH = 32;
    FloatBufferRGBA grey;
    Flat(grey, kW, kH, 0.5f);
    const GLuint frame = kW * kH;
    struct Case {
        double softness, r;
        GLuint frames;
    };
    for (const Case& c : {Case{0.0, 1.0, 4}, Case{100.0, 7.0, 4}, Case{150.0, 10.0, 6}, Case{1e300, 0.0, 2 + 2 * 17}, Case{std::nan(""), 0.0, 4}}) {
        SCOPED_TRACE(c.softness);
        const Values values = {{1, 10.0}, {6, c.softness}, {7, c.softness}, {8, c.softness}, {9, 1.0}, {10, 1.0}, {11, 1.0}};
        auto grain = Made<Algorithm::FilmGrain>(values);
        EXPECT_EQ(SamplesOf(*grain, grey), c.frames * frame);
        if (c.frames != 4 || !(c.r > 0.0)) continue;
        FloatBufferRGBA out;
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {grain.get()}, grey, out));
        const std::vector<float> g = GreyGrain(kW, kH, card_.pipeline.noiseSeed, c.r);
        int wrong = 0;
        for (int y = 8; y < kH - 8; ++y)
            for (int x = 8; x < kW - 8; ++x) {
                // Amount 10 %: 2 stops per unit of grain.
                const double want = 0.5 * std::exp2((g[static_cast<size_t>(y) * kW + x] - 0.5) * 2.0);
                const FloatPixelRGBA& p = out.Row(y)[x];
                for (const float got : {p.r, p.g, p.b})
                    if (std::fabs(got - want) > 2e-4 && wrong++ < 5)
                        ADD_FAILURE() << "(" << x << ", " << y << ") " << got << " against " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// At a preview scale of 2 the grain is shrunk like the preview by two more passes, vertical then
// horizontal, and still loads and draws.
TEST_F(StreakGrainTools, FilmGrainAtAPreviewScaleShrinksItsGrain) {
    constexpr int kW = 48, kH = 32;
    FloatBufferRGBA grey, out;
    Flat(grey, kW, kH, 0.5f);
    auto grain = Made<Algorithm::FilmGrain>({{1, 10.0}, {9, 1.0}, {10, 1.0}, {11, 1.0}});
    card_.pipeline.previewScale = 2.0;
    EXPECT_EQ(SamplesOf(*grain, grey), 6u * kW * kH);
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {grain.get()}, grey, out));
    card_.pipeline.previewScale = 1.0;
    EXPECT_GT(GpuHarness::Difference(out, grey).channel[0], 1e-3f) << "grain";
}

// ---- Skin overlay and auto shoulder -------------------------------------------------------------

// The skin weight (hue band and lightness ramps) is the same maths on both sides; the grid is not,
// by design: the processor covers each pixel by the fraction a line of w / 500 pixels overlaps it
// (weight 1 here), the card weights whole texels by a tent 1 - |d / b - 0.5| (0.5 on each cell's
// first texel when the line is thinner than a texel). At a width of 256 and aspect 1 the cells are
// 4 x 4 on both sides and the lines fall on the same texels, so the card changes every pixel by half
// of what the processor does, to 1e-3 (float rounding of the hue). At aspect 1.5 the card's tent
// also reaches the second row of each cell: there it only has to load and mark.
// The auto shoulder's maximum, knee and curve are the same maths; the card's EX2 and RCP keep 1e-3.
TEST_F(StreakGrainTools, SkinOverlayAndAutoShoulderAgreeWithTheProcessor) {
    // A warm picture, so the skin band catches pixels.
    FloatBufferRGBA warm;
    ASSERT_TRUE(warm.AllocatePixels(photo_.width, photo_.height, false));
    for (int y = 0; y < photo_.height; ++y)
        for (int x = 0; x < photo_.width; ++x) {
            const FloatPixelRGBA& p = photo_.Row(y)[x];
            warm.Row(y)[x] = {0.3f + 0.6f * p.r, 0.15f + 0.4f * p.g, 0.1f + 0.25f * p.b, 1.0f};
        }
    ASSERT_EQ(warm.width, 256);
    for (const double aspect : {1.0, 1.5}) {
        SCOPED_TRACE(aspect);
        card_.pipeline.SetPixelAspect(aspect);
        FloatBufferRGBA onProcessor, onCard;
        Render([] { return std::make_unique<Algorithm::SkinOverlay>(); }, warm, onProcessor, onCard);
        EXPECT_GT(GpuHarness::Difference(onCard, warm).channel[1], 0.01f) << "some pixels are marked";
        if (aspect != 1.0) continue;
        float worst = 0.0f;
        for (int y = 0; y < warm.height; ++y)
            for (int x = 0; x < warm.width; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    const float w = (&warm.Row(y)[x].r)[ch];
                    const float half = 0.5f * ((&onProcessor.Row(y)[x].r)[ch] - w);
                    worst = std::max(worst, std::fabs((&onCard.Row(y)[x].r)[ch] - w - half));
                }
        EXPECT_LE(worst, 1e-3f);
    }
    card_.pipeline.SetPixelAspect(1.0);
    for (const double strength : {100.0, 40.0, 0.0}) {
        SCOPED_TRACE(strength);
        // Brightened first so that the maximum is above 1 and the knee moves.
        GpuTestTools::GainTool cpuGain(1.7, 1.5, 1.3), gpuGain(1.7, 1.5, 1.3);
        auto cpu = Made<Algorithm::AutoShoulder>({{0, strength}}), gpu = Made<Algorithm::AutoShoulder>({{0, strength}});
        FloatBufferRGBA onProcessor, onCard;
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, {&cpuGain, cpu.get()}, photo_, onProcessor));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {&gpuGain, gpu.get()}, photo_, onCard));
        const ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
        EXPECT_LE(std::max({d.channel[0], d.channel[1], d.channel[2]}), 1e-3f) << d;
    }
}

// Each reduction draws ceil(w) x ceil(h) at a quarter of the last size until both are below one:
// a 1 x 1 pass reduces once, 40 x 28 three times (40 x 28, 10 x 7, 3 x 2), after the image
// so far and its snapshot are drawn. The measured
// maximum is right in both: 1.5 gives the knee 0.5, and at full strength 1.5 becomes 0.96875.
TEST_F(StreakGrainTools, AutoShoulderReducesUntilOneTexelIsLeft) {
    struct Case {
        int w, h;
        GLuint samples;  // the image so far, its snapshot, then the reductions
    };
    for (const Case& c : {Case{1, 1, 1 + 1 + 1}, Case{40, 28, 1120 + 1120 + 1120 + 70 + 6}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        FloatBufferRGBA picture, out;
        Flat(picture, c.w, c.h, 0.4f);
        picture.Row(c.h - 1)[c.w - 1] = {1.5f, 0.2f, 0.7f, 1.0f};
        auto shoulder = Made<Algorithm::AutoShoulder>({{0, 100.0}});
        EXPECT_EQ(SamplesOf(*shoulder, picture), c.samples);
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {shoulder.get()}, picture, out));
        const FloatPixelRGBA& p = out.Row(c.h - 1)[c.w - 1];
        EXPECT_NEAR(p.r, 0.96875f, 1e-4f);
        EXPECT_NEAR(p.g, 0.2f, 1e-5f) << "below the knee: unchanged";
        EXPECT_NEAR(p.b, 0.7f, 1e-5f);
    }
}

}  // namespace
