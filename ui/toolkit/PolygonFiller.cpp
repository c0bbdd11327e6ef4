/*
 * Scan-converts a polygon into one span per sub-sample row, then folds the spans into per-pixel
 * coverage that is blended into the buffer. Fill finds the polygon's bounding box in sub-samples
 * and clips it. It then walks the edges in point order to record crossings in rows_, sums each
 * pixel row's eight sub-rows into coverage_, and writes that pixel row. rows_ and coverage_ are
 * scratch tables kept by the Shared instance. FillTriangle and DrawThickLine build their points
 * and go through Fill.
 */
#include "ui/toolkit/PolygonFiller.h"

#include "ui/toolkit/ImageBuffer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Eight sub-samples per pixel on each axis; kSubMask picks out the position within a pixel.
constexpr int kShift = 3;
constexpr int kSubMask = 7;
// A fully covered pixel gets 8 sub-rows × 32 units = 256, which AddSaturated caps at 255.
constexpr int kUnitsPerSample = 4;
constexpr int kUnitsPerRow = kUnitsPerSample << kShift;
// Coordinates are clamped to ±2^28 sub-samples before conversion, so the int cast stays in range.
constexpr double kCoordinateLimit = double(1 << 28);

int Truncated(double v) { return static_cast<int>(std::clamp(v * (1 << kShift), -kCoordinateLimit, kCoordinateLimit)); }

void AddSaturated(uint8_t& cell, int units) { cell = static_cast<uint8_t>(std::min(255, cell + units)); }

}  // namespace

PolygonFiller& PolygonFiller::Shared() {
    static PolygonFiller filler;
    return filler;
}

bool PolygonFiller::EnsureTables(int width, int height) {
    // The tables only grow: a buffer no larger than the biggest one seen so far reuses them.
    if (!rows_.empty() && width << kShift <= tableWidth_ && height << kShift <= tableHeight_) return true;
    try {
        coverage_.assign(size_t(width) + 1, 0);
        // coverage_ holds one cell per pixel column plus one, and rows_ holds one Row per
        // sub-sample row.
        rows_.assign(size_t(height) << kShift, Row{kEmpty, -1, -1});
    } catch (const std::bad_alloc&) {
        // On allocation failure the tables are emptied and Fill draws nothing.
        coverage_.clear();
        rows_.clear();
        tableWidth_ = tableHeight_ = 0;
        return false;
    }
    tableWidth_ = width << kShift;
    tableHeight_ = height << kShift;
    return true;
}

void PolygonFiller::AddCrossing(Row& row, int x, int minX, int maxX) {
    // Only the first two crossings of a row count; any later crossing is ignored while the row
    // holds a span.
    if (row.state == kEmpty) {
        row.x0 = x;
        row.state = kOneCrossing;
    } else if (row.state == kOneCrossing) {
        row.x1 = x;
        if (row.x1 < row.x0) std::swap(row.x0, row.x1);
        // A pair lying wholly outside [minX, maxX) is dropped and the row goes back to empty, so a
        // later crossing can begin a new pair.
        if (row.x0 < maxX && row.x1 > minX) row.state = kSpan;
        else row = Row{kEmpty, -1, -1};
    }
}

void PolygonFiller::Fill(const PathPoint* points, int count, uint32_t colour, ImageBuffer& buffer, int opacity,
                         bool alphaOnly, const Rect* clip) {
    if (buffer.IsEmpty() || !EnsureTables(buffer.Width(), buffer.Height())) return;
    if (count < 3 || !points) return;

    Rect pixels = buffer.Bounds();
    if (clip) pixels = Intersect(*clip, pixels);
    if (pixels.IsEmpty()) return;

    int minX = Truncated(points[0].x), maxX = minX, minY = Truncated(points[0].y), maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, Truncated(points[i].x));
        maxX = std::max(maxX, Truncated(points[i].x));
        minY = std::min(minY, Truncated(points[i].y));
        maxY = std::max(maxY, Truncated(points[i].y));
    }
    // The box is cut to the clip in sub-samples; an empty result leaves nothing to draw.
    minX = std::max(minX, pixels.left << kShift);
    minY = std::max(minY, pixels.top << kShift);
    maxX = std::min(maxX, pixels.right << kShift);
    maxY = std::min(maxY, pixels.bottom << kShift);
    if (minX >= maxX || minY >= maxY) return;

    // Only rows inside the box are reset, since rows outside it are never read.
    for (int y = minY; y < maxY; ++y) rows_[size_t(y)] = Row{kEmpty, -1, -1};

    // Edge order matters, only a row's first two crossings count: 0 → 1, …, then the last back to 0.
    for (int i = 1; i <= count; ++i) {
        const PathPoint& a = points[i - 1];
        const PathPoint& b = points[i % count];
        const int x0 = Truncated(a.x), y0 = Truncated(a.y), x1 = Truncated(b.x), y1 = Truncated(b.y);
        // A horizontal edge crosses no sub-row centre.
        if (y0 == y1) continue;
        const int direction = y1 > y0 ? 1 : -1;
        const int n = y1 > y0 ? y1 - y0 : y0 - y1;
        const double step = double(x1 - x0) / n;
        // Rows outside the drawn range are stepped over at once.
        int first = 0, last = n;
        if (direction > 0) {
            first = std::max(first, minY - y0);
            last = std::min(last, maxY - y0);
        } else {
            first = std::max(first, y0 - maxY);
            last = std::min(last, y0 - minY);
        }
        // x is sampled at the centre of each sub-row the edge spans: half a step in, plus one step
        // for each skipped row.
        double x = x0 + step / 2 + first * step;
        // A falling edge starts one row above y0, so it covers rows y1 to y0 − 1, just as a rising
        // edge covers y0 to y1 − 1.
        int row = direction > 0 ? y0 + first : y0 - 1 - first;
        for (int k = first; k < last; ++k) {
            if (row >= minY && row < maxY) AddCrossing(rows_[size_t(row)], static_cast<int>(x + 0.5), minX, maxX);
            x += step;
            row += direction;
        }
    }

    // These are the pixel columns the box touches; px1 rounds the right end up.
    const int px0 = minX >> kShift, px1 = (maxX + kSubMask) >> kShift;
    opacity = std::max(opacity, 0);
    for (int y = minY; y < maxY; ++y) {
        // Coverage is cleared at the start of each pixel row, so each cell sums that row's eight
        // sub-rows.
        if (y == minY || (y & kSubMask) == 0) std::fill(coverage_.begin() + px0, coverage_.begin() + px1, uint8_t(0));
        const Row& r = rows_[size_t(y)];
        if (r.state == kSpan) {
            // The span covers its end column too; pixels outside the range take nothing.
            int units = (r.x1 - r.x0 + 1) * kUnitsPerSample;
            // Worked example: a span from 10 to 21 gives 12 × 4 = 48 units. Cell 1 takes 4 × (8 −
            // 2) = 24 for samples 10–15, and cell 2 takes the other 24 for samples 16–21.
            int cell = r.x0 >> kShift;
            int add = std::min(units, kUnitsPerSample * ((1 << kShift) - (r.x0 & kSubMask)));
            for (;;) {
                if (cell >= px0 && cell < px1) AddSaturated(coverage_[size_t(cell)], add);
                units -= add;
                if (units <= 0) break;
                add = std::min(kUnitsPerRow, units);
                ++cell;
            }
        }
        // A pixel row is written after its last sub-row, or at the box's last sub-row when the box
        // ends partway through a pixel.
        if ((y & kSubMask) == kSubMask || y == maxY - 1) {
            uint32_t* pixelsRow = buffer.Row(y >> kShift);
            for (int x = px0; x < px1; ++x) {
                int cover = coverage_[size_t(x)];
                if (opacity < 256) cover = (cover * opacity) >> 8;
                // Alpha-only mode overwrites the alpha byte with the coverage and leaves the
                // colour channels alone; otherwise, pixels with zero coverage are skipped.
                if (alphaOnly) pixelsRow[x] = (pixelsRow[x] & 0x00FFFFFFu) | (uint32_t(cover) << 24);
                else if (cover) pixelsRow[x] = CoverageBlend(pixelsRow[x], colour, cover);
            }
        }
    }
}

void PolygonFiller::FillTriangle(const PathPoint points[3], uint32_t colour, ImageBuffer& buffer, int opacity,
                                 bool alphaOnly, const Rect* clip) {
    Fill(points, 3, colour, buffer, opacity, alphaOnly, clip);
}

void PolygonFiller::DrawThickLine(double x0, double y0, double x1, double y1, double width, uint32_t colour,
                                  ImageBuffer& buffer, int opacity, bool alphaOnly, const Rect* clip) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    if (length == 0) return;
    // The corners are offset by half the width, perpendicular to the segment: from (0,0) to (10,0)
    // with width 4 the offset is (0, 2), giving the quad (0,2), (0,−2), (10,−2), (10,2).
    const double ox = -(y1 - y0) * width / (2 * length), oy = (x1 - x0) * width / (2 * length);
    // The corners go round the band in order, which Fill's edge walk needs.
    const PathPoint quad[4] = {{x0 + ox, y0 + oy}, {x0 - ox, y0 - oy}, {x1 - ox, y1 - oy}, {x1 + ox, y1 + oy}};
    Fill(quad, 4, colour, buffer, opacity, alphaOnly, clip);
}
