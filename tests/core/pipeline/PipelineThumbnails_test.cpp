// The processor thumbnail pass: requests rendered in order on 8-bit images of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"

namespace {

// 'ouga' with the power law 1 / gamma: its effect is visible and simple to predict.
PipelineScope::ToolBase* MakeTool(double gamma, int w, int h) {
    PipelineScope::ToolBase* tool = CreateTool('ouga');
    tool->values[0] = gamma;
    tool->values[1] = 0.0;
    EXPECT_TRUE(tool->thumbnail.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = static_cast<uint32_t>(20 + 7 * x + 13 * y) & 0xFF;
            tool->thumbnail.Row(y)[x].argb = 0x80000000u | v << 16 | (255 - v) << 8 | (v / 2);
        }
    return tool;
}

int Channel(uint32_t argb, int shift) { return static_cast<int>(argb >> shift & 0xFF); }

void ExpectMapped(const PipelineScope::ToolBase& tool, const std::vector<uint32_t>& before, double (*map)(double)) {
    for (int y = 0; y < tool.thumbnail.height; ++y)
        for (int x = 0; x < tool.thumbnail.width; ++x) {
            const uint32_t in = before[static_cast<size_t>(y * tool.thumbnail.width + x)];
            const uint32_t out = tool.thumbnail.Row(y)[x].argb;
            for (int shift : {0, 8, 16})
                ASSERT_NEAR(Channel(out, shift), std::lround(255 * map(Channel(in, shift) / 255.0)), 1) << x << ", " << y;
            ASSERT_EQ(Channel(out, 24), 255);
        }
}

std::vector<uint32_t> Pixels(const PipelineScope::ToolBase& tool) {
    std::vector<uint32_t> all;
    for (int y = 0; y < tool.thumbnail.height; ++y)
        for (int x = 0; x < tool.thumbnail.width; ++x) all.push_back(tool.thumbnail.Row(y)[x].argb);
    return all;
}

struct ProcessorPipeline : Pipeline {
    ProcessorPipeline() { SetRenderMethod(1, false); }
};

}  // namespace

TEST(PipelineThumbnails, RequestsRenderOnceEachWithGammaGainAndMask) {
    ProcessorPipeline p;
    std::unique_ptr<PipelineScope::ToolBase> plain(MakeTool(2.0, 7, 5)), raw(MakeTool(2.0, 6, 3)), masked(MakeTool(1.0, 80, 80));
    const std::vector<uint32_t> plainIn = Pixels(*plain), rawIn = Pixels(*raw);
    raw->thumbnailFlags = 4;  // no 2.2 conversion around the tool
    raw->thumbnailGain = 4.0;
    std::vector<Int8PixelARGB> mask(80 * 80);
    for (int i = 0; i < 80 * 80; ++i) mask[static_cast<size_t>(i)].argb = i % 80 < 40 ? 0u : 0xFFFFFFFFu;
    masked->thumbnailMask = mask.data();

    p.QueueThumbnail(plain.get());
    p.QueueThumbnail(raw.get());
    p.QueueThumbnail(plain.get());
    p.CancelThumbnail(plain.get());  // rendered once, not twice
    p.QueueThumbnail(masked.get());
    p.SetPixelAspect(2.0);
    p.RunThumbnails();

    EXPECT_TRUE(plain->thumbnailDone && raw->thumbnailDone && masked->thumbnailDone);
    EXPECT_EQ(p.NextThumbnail(), nullptr);
    EXPECT_FALSE(p.thumbnailPass);
    EXPECT_EQ(p.PixelAspect(), 2.0);
    // Decoded with 2.2, square-rooted by the tool, encoded with 2.2: the square root of the code.
    ExpectMapped(*plain, plainIn, [](double v) { return std::sqrt(v); });
    ExpectMapped(*raw, rawIn, [](double v) { return std::min(1.0, std::sqrt(4 * v)); });
    EXPECT_EQ(masked->thumbnail.Row(10)[5].argb, 0xFF000000u);  // black outside the mask
    EXPECT_NE(masked->thumbnail.Row(10)[60].argb & 0xFFFFFFu, 0u);
}

// An object given up while its own request renders lives until the pass ends (ASan catches an
// early delete, LeakSanitizer a missing one).
TEST(PipelineThumbnails, DeferredObjectOutlivesItsRunningRequest) {
    ProcessorPipeline p;
    PipelineScope::ToolBase* given = MakeTool(2.0, 16, 16);
    std::unique_ptr<PipelineScope::ToolBase> after(MakeTool(2.0, 4, 4));
    p.QueueThumbnail(given);
    p.QueueThumbnail(after.get());
    p.renderLock.Enter();  // the pass takes the request, then waits here
    std::thread pass([&p] { p.RunThumbnails(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (p.thumbnailPassLock.TryEnter()) {
        p.thumbnailPassLock.Leave();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    p.CancelThumbnail(given);  // too late to cancel: it is being rendered
    p.DeferDelete(given);
    p.renderLock.Leave();
    pass.join();
    EXPECT_TRUE(after->thumbnailDone);
}

TEST(PipelineThumbnails, AnEmptyPassOnlyDeletesTheDeferred) {
    ProcessorPipeline p;
    p.DeferDelete(CreateTool('expo'));
    p.RunThumbnails();
    p.DeferDelete(CreateTool('expo'));  // the Pipeline deletes what is left when it goes
}
