#include "core/pipeline/Pipeline.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The Pipeline's display image filled by a function of the pixel.
template <class Fill>
void SetDisplay(Pipeline& pipeline, int width, int height, Fill fill) {
    CriticalSectionLock hold(pipeline.displayLock);
    ASSERT_TRUE(pipeline.displayImage.AllocatePixels(width, height, false));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pipeline.displayImage.Row(y)[x] = fill(x, y);
}

float Count(const DataGraph& graph, int column, int bin, int channel) {
    const FloatPixelRGBA& p = graph.data.Row(DataGraph::kBins - 1 - bin)[column];
    return channel == 0 ? p.r : channel == 1 ? p.g : p.b;
}

}  // namespace

TEST(Graphs, ValueBinsCompareBeforeConverting) {
    struct Case {
        double value, scale;
        int bin;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, 0.666, 0},         {-3.0, 0.666, 0},   {std::nan(""), 0.666, 0}, {-inf, 0.666, 0},
        {1.0 / 0.666, 0.666, 274}, {1.0, 1.0, 274},    {1.01, 1.0, -1},          {inf, 0.666, -1},
        {1e300, 0.666, -1},      {0.5, 1.0, 137},
    };
    for (const Case& c : cases) EXPECT_EQ(DataGraph::BinOf(c.value, c.scale), c.bin) << c.value << " at " << c.scale;
}

TEST(Graphs, TheParadeCountsEverySecondRowInItsColumns) {
    Pipeline pipeline;
    // Left half black, right half a red of 0.5; 224 wide, 10 rows.
    SetDisplay(pipeline, 224, 10, [](int x, int) { return FloatPixelRGBA{x < 112 ? 0.0f : 0.5f, 0, 0, 1}; });
    RGBParade parade(nullptr, {0, 0, 400, 300}, 0);
    parade.scale = 1.0;
    {
        CriticalSectionLock hold(pipeline.displayLock);
        parade.Gather();
    }
    ASSERT_EQ(parade.data.width, RGBParade::kColumns);
    ASSERT_EQ(parade.data.height, DataGraph::kBins);
    // Rows 0, 2, 4, 6, 8: five samples per column.
    EXPECT_EQ(Count(parade, 0, 0, 0), 5.0f);
    EXPECT_EQ(Count(parade, 111, 137, 0), 5.0f);
    EXPECT_EQ(parade.largest[0], 5.0);
    // Infinite pixels are not counted and break nothing.
    SetDisplay(pipeline, 224, 4, [](int, int) {
        return FloatPixelRGBA{std::numeric_limits<float>::infinity(), std::nanf(""), 1e30f, 1};
    });
    {
        CriticalSectionLock hold(pipeline.displayLock);
        parade.Gather();
    }
    EXPECT_EQ(Count(parade, 0, 0, 1), 2.0f) << "not-a-number falls into the bottom bin";
    EXPECT_EQ(parade.largest[0], 0.0) << "infinite red is above the scale";
}

TEST(Graphs, TheSliceGraphReadsTheSliceRow) {
    Pipeline pipeline;
    SetDisplay(pipeline, 336, 100, [](int, int y) { return FloatPixelRGBA{y == 50 ? 1.0f : 0.0f, 0, 0, 1}; });
    SliceGraph slice(nullptr, {0, 0, 400, 300}, 0);
    EXPECT_EQ(SliceGraph::Position(), 0.0) << "a new slice graph starts at the top row";
    SliceGraph::SetPosition(0.5);  // int(99 x 0.5 + 0.5) = 50
    slice.scale = 1.0;
    {
        CriticalSectionLock hold(pipeline.displayLock);
        slice.Gather();
    }
    EXPECT_EQ(Count(slice, 0, 274, 0), 1.0f);
    EXPECT_EQ(Count(slice, 335, 274, 0), 1.0f);
    SliceGraph::SetPosition(1.0);
    {
        CriticalSectionLock hold(pipeline.displayLock);
        slice.Gather();
    }
    EXPECT_EQ(Count(slice, 0, 0, 0), 1.0f) << "the last row is black";
}

TEST(Graphs, AxesHandleAndDrawing) {
    Pipeline pipeline;
    // Values off the grid lines: red in bin 260 (row 14), green in bin 123 (row 151).
    SetDisplay(pipeline, 112, 4, [](int, int) { return FloatPixelRGBA{0.95f, 0.45f, 0.25f, 1}; });
    RGBParade parade(nullptr, {0, 0, 368, 291}, 0);
    Rect plot;
    parade.PlotRect(plot);
    EXPECT_EQ(plot, (Rect{0, 0, 368, 291}));
    // The handle follows the scale, kept 7 pixels inside the plot's top; offsets below 0 give the least scale.
    EXPECT_EQ(parade.HandleOffset(1.0), 268);
    EXPECT_EQ(parade.HandleOffset(0.5), 137);
    EXPECT_DOUBLE_EQ(parade.ScaleAtOffset(137), 0.5);
    EXPECT_DOUBLE_EQ(parade.ScaleAtOffset(-5), 0.01);
    ImageBuffer target;
    target.Allocate(368, 291, false);
    parade.scale = 1.0;
    parade.Draw({0, 0, 368, 291}, target, {0, 0});
    // Red waveform at column offset 0, green at 112: every sample in one bin shows at full level.
    EXPECT_EQ((target.PixelAt(17, 14) >> 16) & 0xFF, 255u);
    EXPECT_EQ((target.PixelAt(17 + 112, 151) >> 8) & 0xFF, 255u);
    EXPECT_EQ(target.PixelAt(17, 15) & 0xFFFFFF, 0u) << "the bin below is empty";
    // The 1.0 grid line is the brighter one; outside the data the plot is black.
    EXPECT_EQ(target.PixelAt(360, 280) & 0xFFFFFF, 0u);

    IOGraph graph(nullptr, {0, 0, 200, 100}, "In", 1);
    graph.PlotRect(plot);
    EXPECT_EQ(plot, (Rect{50, 0, 150, 100})) << "the largest centred square";
}
