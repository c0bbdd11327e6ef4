// Band loops over disk-paged scratch images.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/ashl_AutoShoulder.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/TiledBands.h"
#include "support/TempHome.h"

namespace {

// With bands of 4 rows, 37 rows make 9 full bands plus one band of 1 row: 10 calls in all.
constexpr int kW = 10, kH = 37;
// 10 x 37 with a budget of 64 pixels: m 6, e 6, N 8; 10 x 8 is over the budget, so bands of 4 rows.
constexpr int64_t kBudget = 64;

// Each pixel and channel gets its own value; green at (3, 2) is 203.25. This lets band seams and
// misplaced rows be seen.
float Value(int x, int y, int c) { return static_cast<float>(y * 100 + x) + 0.25f * static_cast<float>(c); }

// Builds the picture in memory, creates the image's tiles and stores it through tile (0, 0) at
// origin 0, 0.
void StoreWhole(VirtualImageBuffer& image, int w = kW, int h = kH) {
    FloatBufferRGBA pixels;
    ASSERT_TRUE(pixels.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.Row(y)[x] = {Value(x, y, 0), Value(x, y, 1), Value(x, y, 2), Value(x, y, 3)};
    ASSERT_TRUE(image.CreateTiles(w, h, 1, 1));
    ASSERT_TRUE(image.GetTile(0, 0)->Store(pixels, 0, 0));
}

// Whether every pixel holds Value times factor.
bool Holds(const VirtualImageBuffer& image, float factor, int rows = kH) {
    FloatBufferRGBA read;
    if (!image.ReadRegion({0, 0, kW, rows}, read)) return false;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kW; ++x)
            if (read.Row(y)[x].g != factor * Value(x, y, 1) || read.Row(y)[x].a != Value(x, y, 3)) return false;
    return true;
}

// One entry per callback: the band's origin and row count, the whole image's size, and its
// rectangle at one quarter scale.
struct Band {
    int originY, rows, wholeW, wholeH;
    PixelRect scaled;
};

struct Recorder {
    std::vector<Band> bands;
    int throwAt = -1;
    // Records the band's geometry before it acts. On band number throwAt it throws before MulVec,
    // so that band and all later ones stay undoubled.
    static void Double(CpuContext& c, void* data) {
        auto* self = static_cast<Recorder*>(data);
        PixelRect scaled;
        c.ScaledTileRect(4, scaled);
        self->bands.push_back({c.tileOrigin.y, c.fullImage.height, c.wholeSize.width, c.wholeSize.height, scaled});
        if (static_cast<int>(self->bands.size()) - 1 == self->throwAt) throw App::ExceptionInfo{14};
        c.MulVec(2, 2, 2, 1);
    }
};

// Held at namespace scope because the progress callback takes no data pointer.
std::vector<double> progressSeen;
void Progress(double fraction) { progressSeen.push_back(fraction); }

struct CpuContextTiled : ::testing::Test {
    TempHome home;
    CpuContext context;
    // A budget of 64 pixels forces the 370-pixel frame into bands. The destructor restores the
    // editor budget for other tests.
    CpuContextTiled() { SetBandPixelBudget(kBudget); }
    ~CpuContextTiled() override { SetBandPixelBudget(kEditorBandBudget); }
};

}  // namespace

TEST_F(CpuContextTiled, BandsInPlaceWithOriginsAndProgress) {
    StoreWhole(*context.ScratchImage(0));
    Recorder rec;
    progressSeen.clear();
    // Source 0 and destination 0 work in place. Progress is reported across the range 0.5 to 1.0.
    ASSERT_TRUE(context.ForEachTile(0, 0, &Recorder::Double, &rec, &Progress, 0.5, 1.0));
    ASSERT_EQ(rec.bands.size(), 10u);
    for (size_t i = 0; i < rec.bands.size(); ++i) {
        // Band i starts at row 4i, and the last band starts at 36 with 1 row.
        EXPECT_EQ(rec.bands[i].originY, static_cast<int>(i) * 4);
        EXPECT_EQ(rec.bands[i].rows, i < 9 ? 4 : 1);
        EXPECT_EQ(rec.bands[i].wholeW, kW);
        EXPECT_EQ(rec.bands[i].wholeH, kH);
    }
    // Band 2 (rows 8 .. 11) in the image reduced by 4: edges rounded half up.
    EXPECT_EQ(rec.bands[2].scaled.y0, 2);
    EXPECT_EQ(rec.bands[2].scaled.y1, 3);
    EXPECT_EQ(rec.bands[2].scaled.x1, 3);  // 10 / 4 = 2.5 rounds up
    EXPECT_TRUE(Holds(*context.ScratchImage(0), 2.0f));
    // 10 bands gave 20 reports, the first at 0.5 and the last at 1.0.
    ASSERT_EQ(progressSeen.size(), 20u);
    EXPECT_EQ(progressSeen.front(), 0.5);
    EXPECT_EQ(progressSeen.back(), 1.0);
    // The loop's geometry does not outlive it.
    EXPECT_EQ(context.wholeSize.width, 0);
    EXPECT_EQ(context.tileOrigin.y, 0);
    double w = 0, h = 0;
    context.GetWorkingSize(w, h);
    // Once the loop has ended, the working size is the full image's own height.
    EXPECT_EQ(h, context.fullImage.height);
}

TEST_F(CpuContextTiled, DestinationsCopyOrLeaveTheSource) {
    StoreWhole(*context.ScratchImage(1));
    Recorder rec;
    // With destination -1 the source keeps its values.
    ASSERT_TRUE(context.ForEachTile(1, -1, &Recorder::Double, &rec, nullptr, 0, 1));
    EXPECT_TRUE(Holds(*context.ScratchImage(1), 1.0f));
    // Destination 2 receives the doubled image while the source, scratch 1, stays as stored.
    ASSERT_TRUE(context.ForEachTile(1, 2, &Recorder::Double, &rec, nullptr, 0, 1));
    EXPECT_TRUE(Holds(*context.ScratchImage(1), 1.0f));
    EXPECT_TRUE(Holds(*context.ScratchImage(2), 2.0f));
    ASSERT_TRUE(context.CopyScratch(2, 3, nullptr, 0, 1));
    EXPECT_TRUE(Holds(*context.ScratchImage(3), 2.0f));
    // Only scratch indices 0 to 3 exist here.
    EXPECT_EQ(context.ScratchImage(4), nullptr);
    EXPECT_EQ(context.ScratchImage(-1), nullptr);
}

TEST_F(CpuContextTiled, AFailedBandLoopReportsFailure) {
    StoreWhole(*context.ScratchImage(0));
    Recorder rec;
    // Bands 0 and 1 (rows 0 to 7) are doubled; the third band throws before it writes.
    rec.throwAt = 2;
    EXPECT_FALSE(context.ForEachTile(0, 0, &Recorder::Double, &rec, nullptr, 0, 1));
    EXPECT_TRUE(Holds(*context.ScratchImage(0), 2.0f, 8));  // bands before the failure stay written
    EXPECT_EQ(context.wholeSize.width, 0);
    EXPECT_EQ(context.tileOrigin.y, 0);
    // Indices 4 are out of range. Scratch 3 has no tiles in this test, so the loop on it fails as
    // well.
    EXPECT_FALSE(context.ForEachTile(4, 0, &CpuContext::Duplicate, nullptr, nullptr, 0, 1));
    EXPECT_FALSE(context.ForEachTile(0, 4, &CpuContext::Duplicate, nullptr, nullptr, 0, 1));
    EXPECT_FALSE(context.ForEachTile(3, 3, &CpuContext::Duplicate, nullptr, nullptr, 0, 1));  // empty image
}

TEST_F(CpuContextTiled, ReducedCopyAndFactor) {
    VirtualImageBuffer& whole = *context.ScratchImage(0);
    FloatBufferRGBA flat;
    ASSERT_TRUE(flat.AllocatePixels(kW, kH, false));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) flat.Row(y)[x] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(whole.CreateTiles(kW, kH, 1, 1));
    ASSERT_TRUE(whole.GetTile(0, 0)->Store(flat, 0, 0));
    FloatBufferRGBA reduced;
    // Halving 10 x 37 gives 5 x 19: the odd height rounds up.
    ASSERT_TRUE(context.DownsampleSource(0, 2, &reduced, nullptr, 0, 1));
    ASSERT_EQ(reduced.width, 5);
    ASSERT_EQ(reduced.height, 19);
    for (int y = 0; y < reduced.height; ++y)
        for (int x = 0; x < reduced.width; ++x) ASSERT_NEAR(reduced.Row(y)[x].g, 0.5f, 1e-6) << x << ", " << y;
    // A null destination is refused.
    EXPECT_FALSE(context.DownsampleSource(0, 2, nullptr, nullptr, 0, 1));

    // Outside a loop the factor follows the whole image the engine keeps in scratch image 0.
    ASSERT_TRUE(whole.CreateTiles(5000, 3000, 0, 0));
    // Tiles of 5000 x 3000 give factor 4.
    EXPECT_EQ(context.DownsampleFactor(), 4);
}

// AutoShoulder's two sweeps over the bands equal its render of the whole frame bit for bit, though
// the brightest pixel sits in one band only.
TEST_F(CpuContextTiled, AutoShoulderBandsEqualTheWholeFrame) {
    FloatBufferRGBA picture;
    ASSERT_TRUE(picture.AllocatePixels(kW, kH, false));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The pattern stays within 0 to 1.2 (0.03 x 40); the one pixel set at (4, 30) holds
            // the peak red of 2.5.
            const float v = 0.03f * static_cast<float>((x * 7 + y * 3) % 41);
            picture.Row(y)[x] = {v, 0.9f * v, 1.1f * v, 0.5f};
        }
    picture.Row(30)[4] = {2.5f, 1.0f, 0.2f, 1.0f};
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool('ashl'));
    tool->values[0] = 80.0;
    Pipeline pipeline;

    CpuContext whole;
    ASSERT_TRUE(whole.fullImage.AllocatePixels(kW, kH, true));
    // The reference renders the same picture as one whole frame, row by row in fullImage.
    for (int y = 0; y < kH; ++y) std::copy_n(picture.Row(y), kW, whole.fullImage.Row(y));
    whole.BeginFrame(false);
    tool->RenderCpu(pipeline, whole);
    const FloatBufferRGBA& expected = *whole.CurrentImage();

    VirtualImageBuffer& scratch = *context.ScratchImage(0);
    ASSERT_TRUE(scratch.CreateTiles(kW, kH, 1, 1));
    ASSERT_TRUE(scratch.GetTile(0, 0)->Store(picture, 0, 0));
    // The same tool object renders the bands of scratch 0 under the 64-pixel budget.
    tool->RenderTiled(pipeline, context, nullptr, 0.0, 1.0);
    // The peak equals the bright pixel's red, though only the band of rows 28 to 31 holds it.
    EXPECT_EQ(static_cast<Algorithm::AutoShoulder&>(*tool).peakLevel, 2.5f);
    FloatBufferRGBA banded;
    ASSERT_TRUE(scratch.ReadRegion({0, 0, kW, kH}, banded));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const FloatPixelRGBA& a = expected.Row(y)[x];
            const FloatPixelRGBA& b = banded.Row(y)[x];
            // Exact float comparison on all four channels, with no tolerance.
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << ", " << y;
        }
}
