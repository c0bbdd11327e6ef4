#include "core/pipeline/Pipeline.h"
#include "core/tools/vidi_VideoInput.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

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
    RGBParade parade(nullptr, {0, 0, 400, 300}, 0, &pipeline);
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
    SliceGraph slice(nullptr, {0, 0, 400, 300}, 0, &pipeline);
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
    RGBParade parade(nullptr, {0, 0, 368, 291}, 0, &pipeline);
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

    IOGraph graph(nullptr, {0, 0, 200, 100}, "In", 1, &pipeline);
    graph.PlotRect(plot);
    EXPECT_EQ(plot, (Rect{50, 0, 150, 100})) << "the largest centred square";
}

// The output's curve shows the values its links take from the input before any render has set them,
// and drawing it writes nothing into the Pipeline's tools.
TEST(Graphs, TheOutputCurveFollowsItsLinksWithoutChangingTheTools) {
    Pipeline pipeline;
    std::vector<double> effective;
    {
        CriticalSectionLock hold(pipeline.renderLock);
        // The input's gamma 1.8 without sRGB; the output links both (its own: sRGB).
        pipeline.InputTool()->values[Algorithm::VideoInput::kSrgb] = 0.0;
        pipeline.InputTool()->values[Algorithm::VideoInput::kGamma] = 1.8;
        effective = pipeline.OutputTool()->effectiveValues;
    }
    IOGraph graph(nullptr, {0, 0, 120, 120}, "Out", 2, &pipeline);
    graph.scale = 1.0;
    const auto draw = [&graph] {
        ImageBuffer target;
        target.Allocate(120, 120, false);
        graph.Draw({0, 0, 120, 120}, target, {0, 0});
        return target;
    };
    const ImageBuffer drawn = draw();
    {
        CriticalSectionLock hold(pipeline.renderLock);
        EXPECT_EQ(pipeline.OutputTool()->effectiveValues, effective) << "the drawing wrote into the output tool";
        pipeline.SyncOutputFromInput();
        ASSERT_NE(pipeline.OutputTool()->effectiveValues, effective) << "the links bring other values";
    }
    const ImageBuffer rendered = draw();
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) differing += drawn.PixelAt(x, y) != rendered.PixelAt(x, y);
    EXPECT_EQ(differing, 0) << "the curve before the render is the one after it";
}

// The image area is the bounds less 8 above, 14 right and 20 below; the image is never enlarged
// beyond its preview size, fitted (with averaging) when larger, and centred.
TEST(PreviewImage, SizeFitAndCentring) {
    struct Case {
        int w, h;
        double aspect;
        Rect expected;
    };
    const Case cases[] = {
        {40, 20, 1.0, {23, 19, 63, 39}},   // smaller than the 86 x 42 area: as it is, centred
        {400, 200, 1.0, {1, 8, 85, 50}},  // wider and taller: 84 x 42
        {300, 50, 1.0, {0, 22, 86, 36}},   // wide: 86 x 14 (14.33 rounded)
        {40, 20, 2.0, {3, 19, 83, 39}},    // square pixels twice as wide: 80 x 20
    };
    for (const Case& c : cases) {
        Pipeline pipeline;
        pipeline.SetPixelAspect(c.aspect);
        {
            CriticalSectionLock hold(pipeline.displayLock);
            ASSERT_TRUE(pipeline.viewImages[1].AllocatePixels(c.w, c.h, false));
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) pipeline.viewImages[1].Row(y)[x] = {x < c.w / 2 ? 1.0f : 0.0f, 0, x < c.w / 2 ? 0.0f : 1.0f, 1};
        }
        PreviewImage view(nullptr, {0, 0, 100, 70}, "Input", 1, &pipeline);
        ImageBuffer target;
        target.Allocate(100, 70, false);
        view.Draw({0, 0, 100, 70}, target, {0, 0});
        const Rect& r = view.imageRect;
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " aspect " << c.aspect;
        EXPECT_EQ(target.PixelAt(r.left - 1, r.top) & 0xFFFFFF, 0u) << "the frame";
        EXPECT_EQ(target.PixelAt(r.left + 1, r.top + r.Height() / 2) & 0xFFFFFF, 0xFF0000u) << "left half red";
        EXPECT_EQ(target.PixelAt(r.right - 2, r.top + r.Height() / 2) & 0xFFFFFF, 0x0000FFu) << "right half blue";
    }
    // No image: the whole area is framed, nothing else.
    Pipeline pipeline;
    PreviewImage empty(nullptr, {0, 0, 100, 70}, "", 2, &pipeline);
    ImageBuffer target;
    target.Allocate(100, 70, false);
    empty.Draw({0, 0, 100, 70}, target, {0, 0});
    EXPECT_EQ(empty.imageRect, (Rect{0, 8, 86, 50}));
}

// A press right of the image drags the slice; its parent hears of every change.
TEST(PreviewImage, TheSliceMarkerDragsTheSlice) {
    struct Parent : ControlPane {
        using ControlPane::ControlPane;
        int NotifyValueChanged(ControlPane*, int) override { return ++notices; }
        int notices = 0;
    };
    Pipeline pipeline;
    {
        CriticalSectionLock hold(pipeline.displayLock);
        ASSERT_TRUE(pipeline.viewImages[2].AllocatePixels(40, 21, false));
    }
    Parent parent(nullptr, {0, 0, 100, 70});
    auto* view = new PreviewImage(&parent, {0, 0, 100, 70}, "Output", 2, &pipeline);
    parent.AddChild(view, true);
    view->sliceMarker = true;
    ImageBuffer target;
    target.Allocate(100, 70, false);
    view->Draw({0, 0, 100, 70}, target, {0, 0});
    const Rect r = view->imageRect;
    SliceGraph::SetPosition(0.0);
    view->MouseDown(nullptr, r.right + 5, r.top + 10);
    EXPECT_TRUE(view->sliceDrag);
    EXPECT_DOUBLE_EQ(SliceGraph::Position(), 0.5);
    EXPECT_EQ(parent.notices, 1);
    view->MouseDrag(nullptr, r.right + 5, r.top + 10);
    EXPECT_EQ(parent.notices, 1) << "no change, no notice";
    view->MouseDrag(nullptr, r.right + 5, r.bottom + 50);
    EXPECT_DOUBLE_EQ(SliceGraph::Position(), 1.0) << "clamped to the last row";
    view->EndPress();
    EXPECT_FALSE(view->sliceDrag);
    // A press on the image itself starts no slice drag.
    view->MouseDown(nullptr, r.left + 2, r.top + 2);
    EXPECT_FALSE(view->sliceDrag);
    SliceGraph::SetPosition(0.0);
}
