#pragma once
#include "ui/toolkit/Geometry.h"
#include "ui/toolkit/VectorPath.h"

#include <cstdint>
#include <vector>

class ImageBuffer;

// Fills convex polygons with anti-aliasing on the rasterizer's 8 × 8 grid, one span per sub-sample
// row: a concave polygon is filled only between each row's first two crossings. Points convert to
// sub-samples by plain truncation (a path rounds). Colour, opacity, alpha-only mode and clip work
// as in the Rasterizer. The tables grow to the largest buffer drawn into and are reused.
class PolygonFiller {
public:
    static PolygonFiller& Shared();

    void Fill(const PathPoint* points, int count, uint32_t colour, ImageBuffer& buffer, int opacity, bool alphaOnly,
              const Rect* clip);
    void FillTriangle(const PathPoint points[3], uint32_t colour, ImageBuffer& buffer, int opacity, bool alphaOnly,
                      const Rect* clip);
    // A band of the given width centred on the segment, with square ends at the end points;
    // coincident end points draw nothing.
    void DrawThickLine(double x0, double y0, double x1, double y1, double width, uint32_t colour, ImageBuffer& buffer,
                       int opacity, bool alphaOnly, const Rect* clip);

private:
    enum RowState : uint8_t { kEmpty = 0, kOneCrossing = 1, kSpan = 2 };
    struct Row {
        RowState state;
        int x0;
        int x1;
    };

    bool EnsureTables(int width, int height);
    void AddCrossing(Row& row, int x, int minX, int maxX);

    int tableWidth_ = 0;   // sub-samples
    int tableHeight_ = 0;  // sub-samples
    std::vector<Row> rows_;
    std::vector<uint8_t> coverage_;
};
