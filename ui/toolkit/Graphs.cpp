/*
 * Draws the scope panes. IOGraph plots an I/O tool's transfer curve against a vertical scale set
 * by dragging a handle. DataGraph counts a view image into per-column bins of a float buffer,
 * which RGBParade and SliceGraph paint as log-scaled density maps. PreviewImage shows a view image
 * fitted to its frame, with an optional slice marker and region picker. The scale drives both the
 * axis labels and the binning, so the data graphs regather on every plot refresh. Image reads hold
 * displayLock, while the curve takes renderLock without waiting. The slice row is one process-wide
 * value.
 */
#include "ui/toolkit/Graphs.h"

#include "core/pipeline/IOFollowing.h"
#include "core/pipeline/Pipeline.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/TopControlPane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The slice row of every slice graph and marker of the process.
double gSlicePosition = 0.0;

// Local pane coordinates to buffer coordinates: the clip's top-left lands at offset, so clip left
// 40 with offset x 10 shifts every x by -30.
Rect ToBuffer(const Rect& local, const Rect& clip, Point offset) {
    return local.Offset(offset.x - clip.left, offset.y - clip.top);
}

// The clip's part of the buffer: a clip-sized rect placed at offset, used as the cut for every
// fill.
Rect Area(const Rect& clip, Point offset) { return {offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}; }

// One pixel wide line in a colour at an opacity, cut to the area.
void HorizontalLine(ImageBuffer& buffer, int left, int right, int y, uint32_t colour, int opacity, const Rect& area) {
    buffer.FillRect(left, y, right, y + 1, colour, opacity, &area);
}

}  // namespace

// ---- IOGraph

IOGraph::IOGraph(ControlPane* parent, const Rect& rect, const char* title, int imageIndex, Pipeline* pipeline)
    : ControlPane(parent, rect), imageIndex(imageIndex), pipeline_(pipeline) {
    SetTitle(title);
}

// The largest centred square in the bounds: a 200×120 pane gives left += 40 and a 120-wide square.
void IOGraph::PlotRect(Rect& rect) const {
    GetBounds(rect);
    const int w = rect.Width(), h = rect.Height();
    if (w > h) {
        rect.left += (w - h) >> 1;
        rect.right = rect.left + h;
    } else {
        rect.top += (h - w) >> 1;
        rect.bottom = rect.top + w;
    }
}

Rect IOGraph::InnerRect() const {
    Rect p;
    PlotRect(p);
    return {p.left + LeftMargin(), p.top + TopMargin(), p.right - RightMargin(), p.bottom - BottomMargin()};
}

// The handle's height above the inner bottom for a scale: scale 0.5 with inner height 101 gives
// (100 × 0.5 + 0.5) → 50.
int IOGraph::HandleOffset(double s) const {
    const int innerH = InnerRect().Height();
    const int e = static_cast<int>((innerH - 1) * s + 0.5);
    return std::clamp(e, 0, std::max(0, TopMargin() + innerH - 7));
}

// Inverse of HandleOffset: offset 50 with inner height 101 gives 0.5. Results are held to 0.01..1,
// and a plot one pixel high answers 1.
double IOGraph::ScaleAtOffset(int offset) const {
    const int innerH = InnerRect().Height();
    const int top = std::max(0, TopMargin() + innerH - 7);
    const double s = innerH > 1 ? std::clamp(offset, 0, top) / static_cast<double>(innerH - 1) : 1.0;
    return std::clamp(s, 0.01, 1.0);
}

void IOGraph::RefreshPlot() {
    Rect p;
    PlotRect(p);
    RepaintRect(p);
}

// True only when a non-empty rect lies wholly inside the plot square.
bool IOGraph::CoversRect(const Rect& rect) const {
    Rect p;
    PlotRect(p);
    return !rect.IsEmpty() && !p.IsEmpty() && Intersect(rect, p) == rect;
}

// Leaving press-drag mode repaints the handle gold instead of white.
void IOGraph::EndPress() {
    SetDragMode(kNoDrag);
    RefreshPlot();
}

void IOGraph::MouseDown(WindowContext* context, int x, int y) {
    grabOffset = 0;
    Rect p;
    PlotRect(p);
    const int hy = InnerRect().bottom - HandleOffset(scale);
    // The handle's hit zone is the 30 pixels at the plot's right edge, from 16 above to 14 below
    // its height. grabOffset makes the first MouseDrag give back exactly HandleOffset(scale), so
    // the scale does not jump to the click point.
    if (x >= p.right - 30 && x < p.right && y >= hy - 16 && y < hy + 14) {
        grabOffset = y - hy + 1;
        MouseDrag(context, x, y);
    } else {
        ControlPane::EndPress();
    }
    SetNeedsUpdate(true);
}

void IOGraph::MouseDrag(WindowContext*, int, int y) {
    // Turns the pointer row back into a handle offset, keeping the grab distance; an unchanged
    // scale skips the repaint.
    const double s = ScaleAtOffset(InnerRect().bottom - y + grabOffset - 1);
    if (s == scale) return;
    scale = s;
    RefreshPlot();
}

void IOGraph::DrawAxes(ImageBuffer& buffer, const Rect& plot, const Rect& area) {
    // Kept at least 0.01 so the range 1/scale stays finite: scale 0.25 gives a range of 4.
    scale = std::max(0.01, scale);
    const double range = 1.0 / scale;
    static constexpr double kThresholds[] = {0.11, 0.21, 0.51, 1.1, 2.1, 5.1, 11, 21, 51};
    static constexpr double kSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50};
    double step = range / 10;
    // The first threshold above a tenth of the range picks the step. Range 4 gives 0.4, so the
    // step is 0.5 and lines fall at 0, 0.5 … 4.
    for (size_t i = 0; i < std::size(kThresholds); ++i)
        if (kThresholds[i] > range / 10) {
            step = kSteps[i];
            break;
        }
    const int left = plot.left + LeftMargin(), right = plot.right - RightMargin();
    if (TopMargin() > 0) HorizontalLine(buffer, left, right, plot.top + TopMargin(), ColorGray128, 64, area);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_11N());
    const int span = plot.Height() - BottomMargin() - TopMargin();
    // The value is accumulated by addition, as the labels' brightness rule expects.
    for (double x = 0; x <= range; x += step) {
        // Values map linearly up the span above the bottom margin: at range 4, the value 2 sits
        // halfway.
        const int y = plot.bottom - BottomMargin() - static_cast<int>(x / range * span + 0.5);
        // The 0.99..1.01 band still catches the unity line after the steps are summed, and draws
        // it brighter.
        HorizontalLine(buffer, left, right, y, x > 0.99 && x < 1.01 ? ColorGray230 : ColorGray128, 64, area);
        char label[32];
        // Labels: "0", then ".5" below 1, "2.5" below 10, and whole numbers such as "20" above.
        if (x == 0) std::snprintf(label, sizeof label, "0");
        else if (x < 0.99) std::snprintf(label, sizeof label, ".%d", static_cast<int>(x * 10 + 0.5));
        else if (x < 9.99) std::snprintf(label, sizeof label, "%1.1f", x);
        else std::snprintf(label, sizeof label, "%d", static_cast<int>(x + 0.5));
        labeler.DrawText(buffer, label, {plot.left, y - 4, left - 2, y + 5}, Labeler::kRight,
                         x == 1.0 ? ColorGray230 : ColorGray179, ColorBlack, true, &area, 150);
    }
    const int hy = plot.bottom - BottomMargin() - HandleOffset(scale);
    const int r = plot.right;
    // A left-pointing triangle at the plot's right edge, centred one pixel above the handle
    // height; white while it is being dragged.
    const PathPoint handle[3] = {{double(r - 3), double(hy - 7)}, {double(r - 3), double(hy + 5)}, {double(r - 12), double(hy - 1)}};
    PolygonFiller::Shared().FillTriangle(handle, DragMode() == kPressDrag ? ColorWhite : ColorGold, buffer, 256, false, &area);
}

void IOGraph::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    Rect p;
    PlotRect(p);
    const Rect plot = ToBuffer(p, clip, offset), area = Area(clip, offset);
    buffer.FillRect(plot.left, plot.top, plot.right, plot.bottom, ColorBlack, 256, &area);
    const Rect inner = ToBuffer(InnerRect(), clip, offset);
    const int innerW = inner.Width(), innerH = inner.Height();
    // Eleven faint vertical grid lines split the inner width into tenths.
    for (int k = 0; k <= 10; ++k) {
        const int x = inner.left + k * innerW / 10;
        buffer.FillRect(x, inner.top, x + 1, inner.bottom, ColorGray128, 64, &area);
    }
    DrawAxes(buffer, plot, area);
    // The curve needs two columns, because the x step divides by innerW - 1.
    if (innerW < 2) return;
    Pipeline* pipeline = pipeline_;
    // The transfer curve reads the I/O tool, which renders read too: under the render lock, but never
    // waiting for a render. A busy lock draws the curve in the pass after that render.
    if (pipeline && !pipeline->renderLock.TryEnter()) {
        RedrawOnNextPass();
        return;
    }
    // Releases the lock on every return below once TryEnter has succeeded; with no pipeline
    // nothing was taken and nothing is released.
    struct Leave {
        Pipeline* pipeline;
        ~Leave() {
            if (pipeline) pipeline->renderLock.Leave();
        }
    } leave{pipeline};
    // Drawn from a copy that follows its links as a render would: drawing leaves the tools alone.
    const int32_t record = imageIndex == 2 ? Pipeline::kOutputTool : imageIndex == 1 ? Pipeline::kInputTool : Pipeline::kPreviewTool;
    const std::unique_ptr<PipelineScope::IOBase> tool = pipeline ? FollowingCopy(*pipeline, record) : nullptr;
    // Samples x from 1/(innerW-1) up to 1, one column at a time. The first segment starts at
    // height 0, and a missing tool draws the identity line.
    const double dx = 1.0 / (innerW - 1);
    double x = 0, previous = 0;
    for (int i = 1; i < innerW; ++i) {
        x += dx;
        const double f = tool ? tool->Transfer(x) : x;
        // The curve is scaled like the axes and held inside the plot: at scale 0.5, f = 3 clips to
        // the top.
        const double y = std::clamp(f * scale, 0.0, 1.0) * (innerH - 1);
        PolygonFiller::Shared().DrawThickLine(inner.left + i - 1, inner.bottom - previous, inner.left + i, inner.bottom - y, 1.25,
                                              ColorGray230, buffer, 256, false, &area);
        previous = y;
    }
}

// ---- DataGraph

DataGraph::DataGraph(ControlPane* parent, const Rect& rect, int imageIndex, int columns, Pipeline* pipeline)
    : IOGraph(parent, rect, nullptr, imageIndex, pipeline), columns_(columns) {}

// A fixed 368×291 plot centred in the bounds replaces the base class's square.
void DataGraph::PlotRect(Rect& rect) const {
    GetBounds(rect);
    const int left = rect.left + ((rect.Width() - 368) >> 1), top = rect.top + ((rect.Height() - 291) >> 1);
    rect = {left, top, left + 368, top + 291};
}

// Regathers before repainting, because the bins depend on the scale that has just changed.
void DataGraph::RefreshPlot() {
    GatherLocked();
    IOGraph::RefreshPlot();
}

// With no pipeline the counts stay as they were; otherwise gathering reads pipeline images under
// displayLock.
void DataGraph::GatherLocked() {
    if (!pipeline_) return;
    CriticalSectionLock hold(pipeline_->displayLock);
    Gather();
}

int DataGraph::BinOf(double value, double s) {
    // Value 0.5 at scale 1 gives t = 137.5, bin 137. Small, negative and NaN values fall into bin
    // 0, and t at or above kBins returns -1 so the sample is dropped.
    const double t = value * 274.0 * s + 0.5;
    // Compared as a double first: converting an infinite or huge value would be undefined.
    if (!(t >= 1.0)) return 0;
    if (t >= kBins) return -1;
    return static_cast<int>(t);
}

// Returns the view's image and its usable size. Index 0 is the display image, its size divided by
// resultScale and capped at the buffer's, so 800 wide at scale 2 gives 400. Indexes 1 and 2 use
// viewImages, and any other index gives null. Missing pixels zero the size, but the image pointer
// is still returned.
const FloatBufferRGBA* ViewImage(const Pipeline* pipeline, int imageIndex, int& width, int& height) {
    width = height = 0;
    if (!pipeline) return nullptr;
    const FloatBufferRGBA* image = nullptr;
    if (imageIndex == 0) {
        image = &pipeline->displayImage;
        width = image->width;
        height = image->height;
        const double s = pipeline->resultScale;
        if (s != 1.0 && s > 0.0) {
            width = static_cast<int>(width / s);
            height = static_cast<int>(height / s);
        }
        width = std::min(width, image->width);
        height = std::min(height, image->height);
    } else if (imageIndex == 1 || imageIndex == 2) {
        image = &pipeline->viewImages[imageIndex];
        width = image->width;
        height = image->height;
    }
    if (!image || !image->pixels) width = height = 0;
    return image;
}

const FloatBufferRGBA* DataGraph::Source(int& width, int& height) const { return ViewImage(pipeline_, imageIndex, width, height); }

bool DataGraph::StartCounts() {
    // Every row holds columns_ RGBA float cells, all zeroed, and the per-channel peaks are reset
    // with them. A failed allocation stops gathering.
    if (!data.AllocatePixels(columns_, kBins, false)) return false;
    for (int y = 0; y < kBins; ++y) std::fill_n(reinterpret_cast<float*>(data.Row(y)), columns_ * 4, 0.0f);
    largest[0] = largest[1] = largest[2] = 0;
    return true;
}

void DataGraph::Count(int column, const double rgb[3]) {
    for (int c = 0; c < 3; ++c) {
        const int bin = BinOf(rgb[c], scale);
        if (bin < 0) continue;
        // Rows are flipped so bin 0 is the bottom row. Each channel adds to its own float in the
        // cell and tracks its peak, which Level later uses to normalise.
        float* cell = reinterpret_cast<float*>(&data.Row(kBins - 1 - bin)[column]) + c;
        *cell += 1.0f;
        largest[c] = std::max(largest[c], static_cast<double>(*cell));
    }
}

namespace {

// Input images (index 1) are raised to the power 2.2 before counting; other images count as
// stored.
double Linear(double v, int imageIndex) { return imageIndex == 1 ? std::pow(v, 2.2) : v; }

// Log brightness relative to the channel's peak: with k = 100, a tenth of the peak gives 155 and a
// thousandth gives 0. A zero peak uses the raw count.
int Level(double count, double most, double k) {
    const double m = most == 0 ? count : count / most;
    if (!(m > 0)) return 0;
    return static_cast<int>(std::clamp(255 + k * std::log10(m), 0.0, 255.0));
}

// Writes the named bytes of one data pixel straight into the buffer, inside the area only.
void PutBytes(ImageBuffer& buffer, int x, int y, const Rect& area, int red, int green, int blue) {
    // Byte 0 is blue, 1 green and 2 red. A negative value leaves its byte untouched, so each panel
    // sets only its own channels over the black fill.
    if (!area.Contains({x, y})) return;
    uint8_t* p = reinterpret_cast<uint8_t*>(&buffer.Row(y)[x]);
    if (blue >= 0) p[0] = static_cast<uint8_t>(blue);
    if (green >= 0) p[1] = static_cast<uint8_t>(green);
    if (red >= 0) p[2] = static_cast<uint8_t>(red);
}

}  // namespace

// ---- RGBParade

void RGBParade::Gather() {
    int w = 0, h = 0;
    const FloatBufferRGBA* image = Source(w, h);
    if (!image || w < 1 || h < 1 || !StartCounts()) return;
    // Each column averages n = max(2, w/kColumns) samples spaced d = (w/kColumns)/n apart. When
    // w/kColumns is 10, n = 10 and d = 1; when it is 1, two samples half a pixel apart are taken.
    const int n = std::max(2, w / kColumns);
    const double d = static_cast<double>(w / kColumns) / n;
    // Only every other image row is sampled.
    for (int y = 0; y < h; y += 2) {
        const FloatPixelRGBA* row = image->Row(y);
        double p = 0;
        for (int column = 0; column < kColumns; ++column) {
            double sum[3] = {0, 0, 0};
            for (int k = 0; k < n; ++k) {
                int x = static_cast<int>(p);
                // Keeps the sample stepping from reaching past the last pixel.
                if (x >= w) x = w - 1;
                sum[0] += row[x].r;
                sum[1] += row[x].g;
                sum[2] += row[x].b;
                p += d;
            }
            double rgb[3];
            for (int c = 0; c < 3; ++c) rgb[c] = Linear(sum[c] * (1.0 / n), imageIndex);
            Count(column, rgb);
        }
    }
}

void RGBParade::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // Gathers lazily on the first draw, under displayLock.
    if (!data.pixels) GatherLocked();
    Rect p;
    PlotRect(p);
    // Cut to the buffer as well, because PutBytes writes raw bytes and checks only this area.
    const Rect plot = ToBuffer(p, clip, offset), area = Intersect(Area(clip, offset), buffer.Bounds());
    buffer.FillRect(plot.left, plot.top, plot.right, plot.bottom, ColorBlack, 256, &area);
    // Red, green and blue panels sit side by side from 16 pixels in, each kColumns wide, with bin
    // row i on buffer row top + i.
    const int left = plot.left + 16, top = plot.top;
    if (data.pixels)
        for (int i = 0; i < kBins; ++i) {
            const FloatPixelRGBA* row = data.Row(i);
            for (int j = 0; j < kColumns; ++j) {
                PutBytes(buffer, left + j, top + i, area, Level(row[j].r, largest[0], 100), -1, -1);
                PutBytes(buffer, left + kColumns + j, top + i, area, -1, Level(row[j].g, largest[1], 100), -1);
                const int blue = Level(row[j].b, largest[2], 100);
                // The blue panel also gets 0.35 of its level in green, which lightens it.
                PutBytes(buffer, left + 2 * kColumns + j, top + i, area, -1, static_cast<int>(0.35 * blue), blue);
            }
        }
    DrawAxes(buffer, plot, area);
    // Four separators, at each panel's left edge and after the last panel, stop 16 pixels above
    // the bottom.
    for (int k = 0; k <= 3; ++k) {
        const int x = plot.left + 16 + kColumns * k;
        buffer.FillRect(x, plot.top, x + 1, plot.bottom - 16, ColorGray102, 100, &area);
    }
}

// ---- SliceGraph

SliceGraph::SliceGraph(ControlPane* parent, const Rect& rect, int imageIndex, Pipeline* pipeline)
    : DataGraph(parent, rect, imageIndex, kColumns, pipeline) {
    // Each new slice graph moves the shared slice row back to the top.
    gSlicePosition = 0.0;
}

double SliceGraph::Position() { return gSlicePosition; }
void SliceGraph::SetPosition(double position) { gSlicePosition = position; }

void SliceGraph::Gather() {
    int w = 0, h = 0;
    const FloatBufferRGBA* image = Source(w, h);
    if (!image || w < 1 || h < 1 || !StartCounts()) return;
    // The slice row is the position times the last row index, rounded: 0.5 on a 101-row image
    // picks row 50.
    const int r = std::clamp(static_cast<int>((h - 1) * gSlicePosition + 0.5), 0, h - 1);
    const FloatPixelRGBA* row = image->Row(r);
    for (int i = 0; i < w; ++i) {
        const double rgb[3] = {Linear(row[i].r, imageIndex), Linear(row[i].g, imageIndex), Linear(row[i].b, imageIndex)};
        // Pixel i goes to column i × kColumns / w, computed in 64 bits so the product cannot
        // overflow; all three channels share one panel.
        Count(std::min(static_cast<int>(static_cast<int64_t>(i) * kColumns / w), kColumns - 1), rgb);
    }
}

void SliceGraph::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    if (!data.pixels) GatherLocked();
    Rect p;
    PlotRect(p);
    const Rect plot = ToBuffer(p, clip, offset), area = Intersect(Area(clip, offset), buffer.Bounds());
    buffer.FillRect(plot.left, plot.top, plot.right, plot.bottom, ColorBlack, 256, &area);
    const int left = plot.left + 16, top = plot.top;
    if (data.pixels)
        for (int i = 0; i < kBins; ++i) {
            const FloatPixelRGBA* row = data.Row(i);
            for (int j = 0; j < kColumns; ++j) {
                // One combined panel. k = 240 steepens the log scale, so a tenth of the peak gives
                // 15. Green's level is computed inline so that 0.35 of blue can be added before
                // clamping.
                const double k = 240;
                const double most = largest[1], g = row[j].g;
                const double m = most == 0 ? g : g / most;
                const double greenLevel = m > 0 ? 255 + k * std::log10(m) : 0;
                const int blue = Level(row[j].b, largest[2], k);
                PutBytes(buffer, left + j, top + i, area, Level(row[j].r, largest[0], k),
                         static_cast<int>(std::clamp(greenLevel + 0.35 * blue, 0.0, 255.0)), blue);
            }
        }
    // Separators at the single panel's left and right edges.
    for (int x : {plot.left + 16, plot.left + 16 + kColumns}) buffer.FillRect(x, plot.top, x + 1, plot.bottom - 16, ColorGray102, 100, &area);
    DrawAxes(buffer, plot, area);
}

// ---- PreviewImage

namespace {
int RoundHalfAway(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }
uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }
}  // namespace

PreviewImage::PreviewImage(ControlPane* parent, const Rect& rect, const char* title, int imageIndex, Pipeline* pipeline)
    : ControlPane(parent, rect), imageIndex(imageIndex), pipeline_(pipeline) {
    SetTitle(title);
}

void PreviewImage::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = Intersect({offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}, buffer.Bounds());
    const int ox = offset.x - clip.left, oy = offset.y - clip.top;
    const Rect b{ox, oy, ox + GetRect().Width(), oy + GetRect().Height()};
    // The frame is inset from the pane: 8 at the top, 14 at the right for the marker strip, and 20
    // at the bottom for the title.
    Rect image{b.left, b.top + 8, b.right - 14, b.bottom - 20};
    if (Pipeline* pipeline = pipeline_) {
        CriticalSectionLock hold(pipeline->displayLock);
        int w = 0, h = 0;
        const FloatBufferRGBA* source = ViewImage(pipeline, imageIndex, w, h);
        if (source && w > 0 && h > 0 && image.Width() > 0 && image.Height() > 0) {
            const double a = pipeline->StoredPixelAspect();
            // The width is stretched by the stored pixel aspect: 400 columns at aspect 1.5 give
            // 600 display columns.
            const int dw = std::max(1, static_cast<int>(a * w));
            // The view images are rendered at the preview size: it is never enlarged beyond it.
            const int pw = dw, ph = h;
            int targetW = image.Width(), targetH = image.Height();
            // An image that fits whole is drawn at its display size rather than enlarged.
            if (targetW >= pw && targetH >= ph) targetW = pw, targetH = ph;
            int tw = targetW, th = targetH;
            const bool averaging = targetW < dw || targetH < h;
            if (averaging) {
                // Shrinking keeps the aspect: height from the target width, or width from the
                // available height if that height overflows. For example, dw 600 and h 400 into
                // 300×250 give 300×200.
                th = RoundHalfAway(static_cast<double>(h) / dw * targetW);
                if (th > image.Height()) {
                    tw = RoundHalfAway(static_cast<double>(dw) / h * image.Height());
                    th = image.Height();
                }
            }
            tw = std::max(tw, 1), th = std::max(th, 1);
            // Centres the fitted image in the frame.
            if (tw < image.Width()) image.left += (image.Width() - tw) >> 1;
            if (th < image.Height()) image.top += (image.Height() - th) >> 1;
            image.right = image.left + tw, image.bottom = image.top + th;
            const Rect drawn = Intersect(image, area);
            // Steps use the stored width w, so the aspect stretch comes from sampling each source
            // column over more targets.
            const double stepX = static_cast<double>(w) / tw, stepY = static_cast<double>(h) / th;
            for (int y = drawn.top; y < drawn.bottom; ++y) {
                uint32_t* row = buffer.Row(y);
                const double sy = (y - image.top) * stepY;
                for (int x = drawn.left; x < drawn.right; ++x) {
                    const double sx = (x - image.left) * stepX;
                    double rgb[3] = {0, 0, 0};
                    if (!averaging) {
                        // Nearest source pixel when the image is not reduced.
                        const FloatPixelRGBA& p = source->Row(std::min(static_cast<int>(sy), h - 1))[std::min(static_cast<int>(sx), w - 1)];
                        rgb[0] = p.r * 255.0, rgb[1] = p.g * 255.0, rgb[2] = p.b * 255.0;
                    } else {
                        // When reducing, a 4×4 grid of samples across the target pixel's source
                        // footprint is summed; samples outside the image are skipped.
                        for (int j = 0; j < 4; ++j) {
                            const int row4 = static_cast<int>(sy + j * stepY / 4);
                            if (row4 < 0 || row4 >= h) continue;
                            const FloatPixelRGBA* line = source->Row(row4);
                            for (int k = 0; k < 4; ++k) {
                                const int col = static_cast<int>(sx + k * stepX / 4);
                                if (col < 0 || col >= w) continue;
                                rgb[0] += line[col].r, rgb[1] += line[col].g, rgb[2] += line[col].b;
                            }
                        }
                        // Divides the sixteen-sample sum down to an average and scales it to byte
                        // range in one step.
                        for (double& c : rgb) c *= 255.0 / 16;
                    }
                    // An opaque pixel written straight into the buffer row.
                    row[x] = 0xFF000000u | uint32_t{Byte(rgb[0])} << 16 | uint32_t{Byte(rgb[1])} << 8 | Byte(rgb[2]);
                }
            }
        }
    }
    // Kept in local coordinates for hit tests and the marker strip; with no image drawn it stays
    // the inset frame.
    imageRect = image.Offset(-ox, -oy);
    buffer.FrameRect({image.left - 1, image.top - 1, image.right + 1, image.bottom + 1}, ColorBlack, 1, 256, &area);
    if (sliceMarker) {
        // The marker follows the shared slice position: 0.5 on a 201-high image sits 100 rows
        // down.
        const int my = image.top + static_cast<int>((image.Height() - 1) * SliceGraph::Position() + 0.5);
        const double r = image.right;
        const PathPoint triangle[3] = {{r + 12, my - 6.0}, {r + 12, my + 6.0}, {r + 3, double(my)}};
        PolygonFiller::Shared().Fill(triangle, 3, sliceDrag ? ColorWhite : ColorGold, buffer, 256, false, &area);
    }
    std::string title;
    GetTitle(title);
    if (!title.empty()) {
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont15_14());
        labeler.DrawText(buffer, title, {image.left, image.bottom, image.right, image.bottom + 20}, Labeler::kLeft, ColorGray204,
                         ColorBlack, true, &area, 256);
    }
}

void PreviewImage::DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // Only a region with non-zero width and height is framed; a bare click picks a single point
    // instead.
    if (!regionSelection || dx == 0 || dy == 0) return;
    const Rect area = Intersect({offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}, buffer.Bounds());
    const int ox = offset.x - clip.left, oy = offset.y - clip.top;
    const Rect r{ox + std::min(anchor.x, anchor.x + dx), oy + std::min(anchor.y, anchor.y + dy), ox + std::max(anchor.x, anchor.x + dx),
                 oy + std::max(anchor.y, anchor.y + dy)};
    buffer.FrameRect(r, ColorGold, 1, 256, &area);
}

int PreviewImage::MouseHover(WindowContext*, int x, int y, const ModifierKeys&) {
    // The eyedropper cursor shows over the visible image while selecting, unless the marker is
    // being dragged.
    if (!regionSelection || sliceDrag) return 0;
    Rect visible = imageRect;
    ClipToVisible(visible);
    return visible.Contains({x, y}) ? kEyedropperCursor : 0;
}

void PreviewImage::MouseDown(WindowContext* context, int x, int y) {
    // A press at or right of the image's right edge starts a slice drag. The region anchor is
    // still reset, and the press is then handled as a drag.
    if (sliceMarker && x >= imageRect.right) sliceDrag = true;
    if (regionSelection) anchor = {x, y}, dx = dy = 0;
    MouseDrag(context, x, y);
}

void PreviewImage::RepaintMarkerStrip() {
    // The strip runs from just past the image's right edge for 15 pixels and 8 beyond the top and
    // bottom, covering the marker's six-pixel reach.
    if (!imageRect.IsEmpty()) RepaintRect({imageRect.right + 1, imageRect.top - 8, imageRect.right + 16, imageRect.bottom + 8});
}

void PreviewImage::MouseDrag(WindowContext*, int x, int y) {
    if (sliceDrag) {
        const int span = imageRect.Height() - 1;
        // The pointer row as a fraction of the image height, clamped to 0..1; an unchanged
        // position returns before repainting or notifying.
        const double p = span > 0 ? std::clamp(static_cast<double>(y - imageRect.top) / span, 0.0, 1.0) : 0.0;
        if (p == SliceGraph::Position()) return;
        SliceGraph::SetPosition(p);
        RepaintMarkerStrip();
        if (ControlPane* parent = Parent()) parent->NotifyValueChanged(this, 0);
        return;
    }
    if (!regionSelection || imageRect.IsEmpty()) return;
    // The drag corner is held on the image, so the region never leaves it.
    const int cx = std::clamp(x, imageRect.left, imageRect.right - 1), cy = std::clamp(y, imageRect.top, imageRect.bottom - 1);
    dx = cx - anchor.x, dy = cy - anchor.y;
    // A press, or a drag back to the anchor, picks one point given as fractions of the image size.
    if (dx == 0 && dy == 0)
        if (TopControlPane* root = RootPane())
            root->PickColorAt(static_cast<double>(cx - imageRect.left) / imageRect.Width(),
                              static_cast<double>(cy - imageRect.top) / imageRect.Height(), 0, 0);
    SetNeedsUpdate(true);
}

void PreviewImage::EndPress() {
    ControlPane::EndPress();
    if (sliceMarker) {
        sliceDrag = false;
        RepaintMarkerStrip();
    }
    if (regionSelection) {
        // A region with width and height reports its anchor and signed extent as fractions: a
        // 20×10 drag on a 200×100 image gives 0.1 and 0.1.
        if (!imageRect.IsEmpty() && dx != 0 && dy != 0)
            if (TopControlPane* root = RootPane()) {
                const double w = imageRect.Width(), h = imageRect.Height();
                root->PickColorAt((anchor.x - imageRect.left) / w, (anchor.y - imageRect.top) / h, dx / w, dy / h);
            }
        // Clears the extent so DrawOverlay stops framing the region.
        dx = dy = 0;
        SetNeedsUpdate(true);
    }
}
