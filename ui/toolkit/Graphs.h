#pragma once
#include "core/tools/GenericWorld.h"
#include "ui/toolkit/ControlPane.h"

#include <cstdint>

class Pipeline;

// The analysis views of the editor's three images: index 0 the look result (the Pipeline's display
// image, its rendered part), 1 the input view, 2 the output view, of the look's Pipeline each view is
// made with (null: nothing to show).
//
// IOGraph: the transfer curve of the tab's I/O tool on a square plot whose value scale the user
// stretches with a handle; the base of the two data graphs.
class IOGraph : public ControlPane, public TitleString {
public:
    static constexpr double kDefaultScale = 0.666;

    IOGraph(ControlPane* parent, const Rect& rect, const char* title, int imageIndex, Pipeline* pipeline);

    virtual void PlotRect(Rect& rect) const;
    virtual int HandleOffset(double scale) const;
    virtual double ScaleAtOffset(int offset) const;
    virtual void RefreshPlot();
    virtual int LeftMargin() const { return 16; }
    virtual int RightMargin() const { return 16; }
    virtual int TopMargin() const { return 16; }
    virtual int BottomMargin() const { return 16; }

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool CoversRect(const Rect& rect) const override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;

    // The grid lines, their labels and the scale handle over plot (in buffer coordinates).
    void DrawAxes(ImageBuffer& buffer, const Rect& plot, const Rect& area);
    // The inner area: the plot rectangle less the four margins.
    Rect InnerRect() const;

    int imageIndex;
    double scale = kDefaultScale;
    int grabOffset = 0;

protected:
    Pipeline* const pipeline_;
};

// Counts of red, green and blue values in 275 bins per column, drawn as waveforms.
class DataGraph : public IOGraph {
public:
    static constexpr int kBins = 275;

    DataGraph(ControlPane* parent, const Rect& rect, int imageIndex, int columns, Pipeline* pipeline);

    void PlotRect(Rect& rect) const override;
    void RefreshPlot() override;
    int TopMargin() const override { return 0; }

    // Rebuilds the counts from the graph's image; the caller holds the Pipeline's display-image lock.
    // An empty image leaves them as they were.
    virtual void Gather() = 0;

    // The bin of a channel value, or -1 when it is above the scale's top. Negative values and values
    // that are not numbers fall into bin 0.
    static int BinOf(double value, double scale);

    // Counts: red, green and blue of a column's bin in the first three channels, row 0 the top bin.
    FloatBufferRGBA data;
    double largest[3] = {0, 0, 0};

protected:
    // The image of the index and its used size; null when there is none.
    const FloatBufferRGBA* Source(int& width, int& height) const;
    bool StartCounts();
    void Count(int column, const double rgb[3]);
    void GatherLocked();
    int columns_;
};

// The image of an index (0 the rendered part of the display image, 1 input view, 2 output view) and
// its used size; null, or a 0 x 0 size, when there is none. The caller holds the display-image lock.
const FloatBufferRGBA* ViewImage(const Pipeline* pipeline, int imageIndex, int& width, int& height);

// Three waveforms side by side, 112 columns each, of every second image row.
class RGBParade : public DataGraph {
public:
    static constexpr int kColumns = 112;
    RGBParade(ControlPane* parent, const Rect& rect, int imageIndex, Pipeline* pipeline)
        : DataGraph(parent, rect, imageIndex, kColumns, pipeline) {}
    void Gather() override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
};

// The waveform of one image row, the slice, 336 columns wide.
class SliceGraph : public DataGraph {
public:
    static constexpr int kColumns = 336;
    // Sets the slice position back to 0.
    SliceGraph(ControlPane* parent, const Rect& rect, int imageIndex, Pipeline* pipeline);
    void Gather() override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;

    // The process-wide slice row, 0..1: row int((height - 1) x position + 0.5) of an image.
    static double Position();
    static void SetPosition(double position);
};

// A scaled view of one of the three images with its title; optionally a slice marker right of it
// that the user drags, and a region selection whose colour goes to the edit panel's colour picker
// through the root pane.
class PreviewImage : public ControlPane, public TitleString {
public:
    static constexpr int kEyedropperCursor = 1005;

    PreviewImage(ControlPane* parent, const Rect& rect, const char* title, int imageIndex, Pipeline* pipeline);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void EndPress() override;

    int imageIndex;
    Rect imageRect;  // as last drawn, local coordinates
    bool sliceMarker = false;
    bool sliceDrag = false;
    bool regionSelection = false;
    Point anchor;
    int dx = 0, dy = 0;

private:
    void RepaintMarkerStrip();
    Pipeline* const pipeline_;
};
