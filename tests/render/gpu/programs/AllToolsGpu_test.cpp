// Every tool of the catalogue on the card against its processor render, over real photographs, at
// its defaults and at values that make it visible, within the tolerance of the card tool table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/CardToolTable.h"
#include "tests/support/GpuCompare.h"
#include "tests/support/Photographs.h"
#include "tests/support/PhotoOnCard.h"
#include "tests/support/ProgramRecorder.h"

namespace {

using CardTools::Agreement;
using CardTools::Entry;

// The mean and spread of what a render added to each colour channel of the picture.
struct Added {
    double mean[3] = {0, 0, 0};
    double spread[3] = {0, 0, 0};
};

Added AddedBy(const FloatBufferRGBA& picture, const FloatBufferRGBA& out) {
    Added a;
    double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
    const double n = static_cast<double>(picture.width) * picture.height;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = (&out.Row(y)[x].r)[c] - (&picture.Row(y)[x].r)[c];
                sum[c] += d;
                squares[c] += d * d;
            }
    for (int c = 0; c < 3; ++c) {
        a.mean[c] = sum[c] / n;
        a.spread[c] = std::sqrt(std::max(0.0, squares[c] / n - a.mean[c] * a.mean[c]));
    }
    return a;
}

// The mean absolute difference of the colour channels.
float MeanColourDifference(const FloatBufferRGBA& a, const FloatBufferRGBA& b) {
    double sum = 0.0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::fabs((&a.Row(y)[x].r)[c] - (&b.Row(y)[x].r)[c]);
    return static_cast<float>(sum / (3.0 * a.width * a.height));
}

// The picture with every colour raised to `floor`.
void Raised(const FloatBufferRGBA& photo, float floor, FloatBufferRGBA& picture) {
    ASSERT_TRUE(picture.AllocatePixels(photo.width, photo.height, false));
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const FloatPixelRGBA& p = photo.Row(y)[x];
            picture.Row(y)[x] = {std::max(p.r, floor), std::max(p.g, floor), std::max(p.b, floor), p.a};
        }
}

// The chain of a table row (the tool behind the one it needs ahead of it), made anew.
using Chain = GpuHarness::OwnedChain;

Chain ChainOf(const Entry& e, bool atDefaults) {
    Chain c;
    if (e.before) c.tools.push_back(CardTools::Make(e.before->id, e.before->values));
    c.tools.push_back(CardTools::Make(e.id, atDefaults ? CardTools::Values{} : e.visible));
    return c;
}

class AllToolsGpu : public ::testing::Test {
protected:
    void SetUp() override {
        GPU_REQUIRE_DISPLAY(card_.session);
        ASSERT_TRUE(card_.usable);
        card_.Gl().SetFloat32(true);
        for (const char* name : Photographs::kNames) {
            photos_.push_back(std::make_unique<FloatBufferRGBA>());
            ASSERT_TRUE(Photographs::Load(name, *photos_.back()));
        }
    }
    GpuHarness::PipelineOnCard card_;
    std::vector<std::unique_ptr<FloatBufferRGBA>> photos_;
};

}  // namespace

TEST(CardToolTable, HoldsEveryToolOfTheCatalogueOnce) {
    EXPECT_EQ(ToolCatalogue().size(), 66u);
    std::set<std::string> seen;
    for (const Entry& e : CardTools::Table()) {
        EXPECT_TRUE(seen.insert(e.id).second) << e.id << " twice";
        EXPECT_NE(FindToolKind(CardTools::IdOf(e.id)), nullptr) << e.id;
    }
    for (const ToolKind& kind : ToolCatalogue())
        EXPECT_NE(CardTools::Find(CardTools::NameOf(kind.id)), nullptr) << kind.className << " has no row";
    for (std::string_view id : CardTools::kPartingByDesign)
        EXPECT_NE(CardTools::Find(id), nullptr) << id;
}

TEST_F(AllToolsGpu, CardRenderEqualsProcessorRenderOnPhotographs) {
    for (const Entry& e : CardTools::Table()) {
        const bool pending = CardTools::PartsByDesign(e.id);
        float worst[2] = {0.0f, 0.0f}, means[2] = {0.0f, 0.0f};  // defaults, visible
        for (size_t photo = 0; photo < photos_.size(); ++photo)
            for (const bool atDefaults : {true, false}) {
                SCOPED_TRACE(std::string(e.id) + (atDefaults ? " at defaults" : " at visible values") + " on " +
                             Photographs::kNames[photo]);
                FloatBufferRGBA picture, onProcessor, onCard;
                Raised(*photos_[photo], e.floor, picture);
                const Chain cpu = ChainOf(e, atDefaults), gpu = ChainOf(e, atDefaults);
                ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, cpu.Pointers(), picture, onProcessor));
                // Every program of the tool loads and draws, whether or not its result is compared.
                ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, gpu.Pointers(), picture, onCard));
                const GpuHarness::ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
                const bool alphaOnly = atDefaults && e.keyInAlphaOnly;
                float difference = alphaOnly ? d.channel[3]
                                             : std::max({d.channel[0], d.channel[1], d.channel[2], e.alpha ? d.channel[3] : 0.0f});
                if (std::isnan(difference)) difference = INFINITY;
                // The visible values change the picture on the road that renders the tool.
                if (!atDefaults && !e.visible.empty() && !pending) {
                    const FloatBufferRGBA& shown = e.agreement == Agreement::kCardOnly ? onCard : onProcessor;
                    EXPECT_GT(GpuHarness::Difference(shown, picture).Max(), 0.01f) << "the values show nothing";
                }
                if (e.agreement == Agreement::kCardOnly && !atDefaults) continue;
                if (e.agreement == Agreement::kGrain && !atDefaults) {
                    // The means of what the grain adds, and its spreads relative to the processor's.
                    const Added p = AddedBy(picture, onProcessor), c = AddedBy(picture, onCard);
                    float spread = 0.0f;
                    difference = 0.0f;
                    for (int ch = 0; ch < 3; ++ch) {
                        difference = std::max(difference, static_cast<float>(std::fabs(p.mean[ch] - c.mean[ch])));
                        spread = std::max(spread, static_cast<float>(std::fabs(p.spread[ch] - c.spread[ch]) / p.spread[ch]));
                    }
                    if (!pending) {
                        EXPECT_LE(spread, e.mean) << "the grain's spread";
                    }
                } else if (e.mean > 0.0f) {
                    const float mean = MeanColourDifference(onProcessor, onCard);
                    if (!pending) {
                        EXPECT_LE(mean, e.mean) << "mean difference";
                    }
                    means[atDefaults ? 0 : 1] = std::max(means[atDefaults ? 0 : 1], mean);
                }
                worst[atDefaults ? 0 : 1] = std::max(worst[atDefaults ? 0 : 1], difference);
                if (!pending) {
                    EXPECT_LE(difference, e.tolerance) << d;
                }
            }
        // How far the tools that part by design are from the tolerance, for the record.
        if (pending)
            std::cout << "[ parting ] " << e.id << ": largest difference at defaults " << worst[0] << " (mean " << means[0]
                      << "), at the visible values " << worst[1] << " (mean " << means[1] << "); tolerance " << e.tolerance
                      << " (mean " << e.mean << ")\n";
    }
}

namespace {

// The top-left corner of a picture.
void Corner(const FloatBufferRGBA& photo, int w, int h, FloatBufferRGBA& out) {
    ASSERT_TRUE(out.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y) std::copy_n(photo.Row(y), w, out.Row(y));
}

}  // namespace

// Whole tools share the open program in any order: whatever sequence of hooks writes it, no
// temporary is declared twice in a program handed to the driver, and every program loads. The
// tools whose hooks declare temporaries of their own are drawn twice as often.
TEST_F(AllToolsGpu, TemporariesAreDeclaredOnceWhateverToolsShareAProgram) {
    Pipeline& p = card_.pipeline;
    std::vector<const Entry*> all, declaring;
    for (const Entry& e : CardTools::Table()) {
        all.push_back(&e);
        p.ProgramBuilder()->Clear();
        p.pendingLinear.mode = PendingLinearOp::kNone;
        p.BeginProgram(true);
        CardTools::Make(e.id, e.visible)->BuildGpuProgram(p);
        // The opening declares t0 to t3; a hook's own declarations come after.
        const std::string& text = p.ProgramBuilder()->Text();
        if (text.find("\nTEMP ", text.find("\nTEMP ") + 1) != std::string::npos) declaring.push_back(&e);
    }
    p.ProgramBuilder()->Clear();
    ASSERT_GE(declaring.size(), 5u) << "the hooks that declare temporaries of their own";
    ASSERT_EQ(GpuHarness::RepeatedTemporaries("TEMP t0, t1;\nMOV t0, t1;\nTEMP t4;\nTEMP x0, t1;\n"),
              std::set<std::string>{"t1"});

    FloatBufferRGBA picture, out;
    Corner(*photos_[0], 64, 40, picture);
    GpuHarness::ProgramRecorder recorder;
    ASSERT_TRUE(recorder.Recording());
    std::mt19937 rng(20261213);
    // A text compiled by an earlier chain is bound from the context's cache without reaching the
    // driver again, and was checked then: every program is checked once.
    size_t checked = 0;
    for (int trial = 0; trial < 60; ++trial) {
        Chain chain;
        std::string names;
        const int length = 2 + static_cast<int>(rng() % 5);
        for (int i = 0; i < length; ++i) {
            const std::vector<const Entry*>& from = rng() % 3 ? declaring : all;
            const Entry& e = *from[rng() % from.size()];
            const bool atDefaults = rng() % 4 == 0;
            chain.tools.push_back(CardTools::Make(e.id, atDefaults ? CardTools::Values{} : e.visible));
            names += std::string(" ") + e.id + (atDefaults ? "(defaults)" : "");
        }
        SCOPED_TRACE("tools" + names);
        recorder.programs.clear();
        ASSERT_TRUE(GpuHarness::RenderOnCard(p, chain.Pointers(), picture, out));
        checked += recorder.programs.size();
        for (const std::string& program : recorder.programs) {
            const std::set<std::string> repeated = GpuHarness::RepeatedTemporaries(program);
            EXPECT_TRUE(repeated.empty()) << "declared twice: " << *repeated.begin() << "\n" << program;
        }
    }
    EXPECT_GE(checked, 60u);
}
