/*
 * Scan-converts paths. FillPath reads the path's verbs and turns lines, curves and arcs into
 * integer sub-sample vertices through AddVertex, adding an outline band when asked. CloseContour
 * then turns each finished contour's edges into crossings, one per sub-sample row an edge passes,
 * kept in an x-sorted linked list per row. Render walks each row's crossings with a winding count
 * and sums covered span lengths into a per-pixel coverage row before writing it to the buffer.
 * Crossing records come from fixed-size blocks that Prepare recycles at the start of every fill,
 * and tables are reallocated only when a buffer exceeds them. All of this state lives in members,
 * so fills through one object cannot run at the same time.
 */
#include "ui/toolkit/Rasterizer.h"

#include "platform/ExceptionInfo.h"
#include "ui/toolkit/ImageBuffer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int kShift = 3;  // 8 × 8 sub-samples per pixel
constexpr int kSubMask = 7;
// Each covered sub-sample adds 4 to its pixel's coverage, so a full row of 8 adds 32 and all 8
// rows add 256, which AddSaturated caps at 255.
constexpr int kUnitsPerSample = 4;
constexpr int kUnitsPerRow = kUnitsPerSample << kShift;
// Crossing records per block; NewCrossing hands them out in order.
constexpr size_t kBlockRecords = 100;
// Vertex capacity grows by this many at a time, so AddVertex can report a failed allocation before
// push_back runs.
constexpr size_t kVertexGrowth = 4000;
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
// Sub-sample coordinates are kept within this, so that no conversion or bound overflows an int.
constexpr double kCoordinateLimit = double(1 << 28);

// Converts pixels to sub-samples by adding a half and truncating: 2.3 px gives 18.4 + 0.5 = 18.9,
// so 18. Truncation goes toward zero, so negatives lean toward zero: −0.3 px gives −1.9, so −1.
int ToSubSamples(double v) {
    double s = std::clamp(v * (1 << kShift) + 0.5, -kCoordinateLimit, kCoordinateLimit);
    return static_cast<int>(s);  // toward zero
}

// Caps a coverage byte at 255 instead of wrapping, since a fully covered pixel sums to 256.
void AddSaturated(uint8_t& cell, int units) { cell = static_cast<uint8_t>(std::min(255, cell + units)); }

}  // namespace

// Records are handed out from these fixed blocks; blocks_ owns them, while usedBlocks_ and
// freeBlocks_ chain them through next.
struct Rasterizer::CrossingBlock {
    Crossing records[kBlockRecords];
    CrossingBlock* next = nullptr;
};

// One instance made on first use; every caller shares its tables and block pools.
Rasterizer& Rasterizer::Shared() {
    static Rasterizer rasterizer;
    return rasterizer;
}

Rasterizer::Rasterizer() = default;
Rasterizer::~Rasterizer() = default;

void Rasterizer::Prepare(int width, int height) {
    // Tables are rebuilt only when there are none yet or the buffer is wider or taller than the
    // table. coverage_ gets one cell more than the width, and rows_ gets one list head per
    // sub-sample row.
    if (rows_.empty() || width << kShift > tableWidth_ || height << kShift > tableHeight_) {
        try {
            coverage_.assign(size_t(width) + 1, 0);
            rows_.assign(size_t(height) << kShift, nullptr);
        } catch (const std::bad_alloc&) {
            // On failure both tables are left empty, so the next call reallocates, and the error
            // surfaces as a resource exception.
            coverage_.clear();
            rows_.clear();
            tableWidth_ = tableHeight_ = 0;
            throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        }
        tableWidth_ = width << kShift;
        tableHeight_ = height << kShift;
    }
    // Every row list is emptied even when the tables are reused, because heads from the last fill
    // still point into recycled blocks.
    std::fill(rows_.begin(), rows_.end(), nullptr);
    // Keep the newest block in use, hand every other one back.
    if (usedBlocks_) {
        CrossingBlock* rest = usedBlocks_->next;
        usedBlocks_->next = nullptr;
        while (rest) {
            CrossingBlock* next = rest->next;
            rest->next = freeBlocks_;
            freeBlocks_ = rest;
            rest = next;
        }
    }
    // The kept block is filled again from its first record.
    usedInNewest_ = 0;
    // A fresh fill starts with no union bounds, no visible contours and no vertices.
    unionBounds_ = {};
    visibleContours_ = 0;
    vertices_.clear();
    vertexBoundsEmpty_ = true;
    vertexBounds_ = {};
}

void Rasterizer::AddVertex(PathPoint point) {
    // Growing by hand before push_back turns an allocation failure into the toolkit's resource
    // exception; push_back then never reallocates.
    if (vertices_.size() == vertices_.capacity()) {
        try {
            vertices_.reserve(vertices_.capacity() + kVertexGrowth);
        } catch (const std::bad_alloc&) {
            throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        }
    }
    Vertex v{ToSubSamples(point.x), ToSubSamples(point.y)};
    vertices_.push_back(v);
    // Right and bottom are exclusive, hence the + 1: a single vertex at (16, 8) gives {16, 8, 17,
    // 9}.
    if (vertexBoundsEmpty_) {
        vertexBounds_ = {v.x, v.y, v.x + 1, v.y + 1};
        vertexBoundsEmpty_ = false;
    } else {
        vertexBounds_.left = std::min(vertexBounds_.left, v.x);
        vertexBounds_.top = std::min(vertexBounds_.top, v.y);
        vertexBounds_.right = std::max(vertexBounds_.right, v.x + 1);
        vertexBounds_.bottom = std::max(vertexBounds_.bottom, v.y + 1);
    }
}

void Rasterizer::FillPath(VectorPath& path, ImageBuffer& buffer, uint32_t colour, int opacity, bool alphaOnly,
                          const Rect* clip, double outlineWidth) {
    // An empty buffer draws nothing and leaves the tables as they were.
    if (buffer.IsEmpty()) return;
    Prepare(buffer.Width(), buffer.Height());
    path.Rewind();
    PathPoint p[3];
    // Verbs are read until one outside the cases below. A verb missing a point returns at once, so
    // nothing from this path is rendered.
    for (bool reading = true; reading;) {
        switch (path.NextVerb()) {
        case VectorPath::kMoveTo:
            if (!path.NextPoint(p[0])) return;
            // A move starts a new contour, dropping vertices left open from the last one.
            vertices_.clear();
            current_ = p[0];
            AddVertex(p[0]);
            break;
        case VectorPath::kLineTo:
            if (!path.NextPoint(p[0])) return;
            current_ = p[0];
            AddVertex(p[0]);
            break;
        case VectorPath::kCurveTo:
            if (!path.NextPoint(p[0]) || !path.NextPoint(p[1]) || !path.NextPoint(p[2])) return;
            SetControlPoints(current_, p[0], p[1], p[2]);
            current_ = p[2];
            Flatten(0.5, 10);
            break;
        case VectorPath::kArcTo:
            if (!path.NextPoint(p[0]) || !path.NextPoint(p[1])) return;
            Arc(p[0], p[1]);
            break;
        case VectorPath::kClose:
            // The band is appended to the same vertex list before closing, so contour and band
            // become one set of edges.
            if (outlineWidth != 0) Outline(outlineWidth);
            CloseContour();
            break;
        default:
            reading = false;
            break;
        }
    }
    // Only closed contours with non-empty bounds are counted; a path with no kClose renders
    // nothing.
    if (visibleContours_ > 0) Render(buffer, colour, opacity, alphaOnly, clip);
}

void Rasterizer::Arc(PathPoint centre, PathPoint end) {
    const PathPoint start = current_;
    double theta0 = std::atan2(start.y - centre.y, start.x - centre.x);
    double theta1 = std::atan2(end.y - centre.y, end.x - centre.x);
    // The sweep is folded into −π..π, so the arc takes the shorter way round.
    double delta = theta1 - theta0;
    if (delta > kPi) delta -= kTwoPi;
    else if (delta < -kPi) delta += kTwoPi;
    double r0 = std::hypot(start.x - centre.x, start.y - centre.y);
    double r1 = std::hypot(end.x - centre.x, end.y - centre.y);
    // One segment per 2 pixels of arc length; an arc shorter than a pixel adds nothing.
    double segments = std::fabs(std::max(r0, r1) * delta) * 0.5 + 0.5;
    // Example: radius 10 and a quarter turn give 15.7 × 0.5 + 0.5 = 8.35, so 8 segments. The cap
    // keeps the conversion within int range.
    int n = static_cast<int>(std::min(segments, kCoordinateLimit));
    if (n == 0) return;
    for (int i = 1; i <= n; ++i) {
        // The radius moves linearly from the start's to the end's, so unequal distances from the
        // centre give a spiral piece; i = n lands on end.
        double r = r0 + i * (r1 - r0) / n;
        double theta = theta0 + i * delta / n;
        AddVertex({centre.x + r * std::cos(theta), centre.y + r * std::sin(theta)});
    }
    current_ = end;
}

void Rasterizer::Outline(double width) {
    const size_t n = vertices_.size();
    if (n == 0) return;
    constexpr double kToPixels = 1.0 / (1 << kShift);
    // Back along the contour, each edge moved sideways by the width: the band lies between the
    // contour and this offset copy.
    for (size_t k = n - 1; k >= 1; --k) {
        // Vertices are turned back into pixels because AddVertex converts again; 80 sub-samples
        // becomes 10 px and then 80 again.
        double x0 = vertices_[k - 1].x * kToPixels, y0 = vertices_[k - 1].y * kToPixels;
        double x1 = vertices_[k].x * kToPixels, y1 = vertices_[k].y * kToPixels;
        double dx = x1 - x0, dy = y1 - y0;
        double len = std::sqrt(dx * dx + dy * dy);
        // Zero-length edges have no direction and add nothing.
        if (len <= 0) continue;
        // (−dy, dx) is the edge's right-hand normal in y-down coordinates. An edge (0, 0)→(10, 0)
        // with width 2 gives offset (0, 2), adding (10, 2) and then (0, 2).
        double ox = -dy * width / len, oy = dx * width / len;
        AddVertex({x1 + ox, y1 + oy});
        AddVertex({x0 + ox, y0 + oy});
    }
    // Ending on the first vertex closes the band where the contour began.
    AddVertex({vertices_[0].x * kToPixels, vertices_[0].y * kToPixels});
}

void Rasterizer::CloseContour() {
    const size_t n = vertices_.size();
    // Contours with fewer than four vertices are dropped without edges.
    if (n < 4) return;
    // The closing edge runs to the first vertex in place of the last one.
    vertices_[n - 1] = vertices_[0];

    // Bounds round outward to whole pixels and are clamped to the table: left 13 becomes 8, and
    // right 21 becomes 24.
    Bounds bounds{std::max(vertexBounds_.left & ~kSubMask, 0), std::max(vertexBounds_.top & ~kSubMask, 0),
                  std::min((vertexBounds_.right + kSubMask) & ~kSubMask, tableWidth_),
                  std::min((vertexBounds_.bottom + kSubMask) & ~kSubMask, tableHeight_)};
    if (bounds.IsEmpty()) bounds = {};
    // Render uses this union, which covers every non-empty contour of the fill.
    if (unionBounds_.IsEmpty()) {
        unionBounds_ = bounds;
    } else if (!bounds.IsEmpty()) {
        unionBounds_.left = std::min(unionBounds_.left, bounds.left);
        unionBounds_.top = std::min(unionBounds_.top, bounds.top);
        unionBounds_.right = std::max(unionBounds_.right, bounds.right);
        unionBounds_.bottom = std::max(unionBounds_.bottom, bounds.bottom);
    }
    // A contour wholly outside the table adds no crossings and is not counted.
    if (bounds.IsEmpty()) return;
    ++visibleContours_;

    for (size_t i = 0; i + 1 < n; ++i) {
        const int x0 = vertices_[i].x, y0 = vertices_[i].y;
        const int x1 = vertices_[i + 1].x, y1 = vertices_[i + 1].y;
        // A horizontal edge crosses no row centre.
        if (y0 == y1) continue;
        if (y0 < bounds.top && y1 < bounds.top) continue;
        if (y0 >= bounds.bottom && y1 >= bounds.bottom) continue;
        const int dy = y1 - y0;
        // Downward edges count +1 in the winding sum and upward edges −1.
        const int direction = dy > 0 ? 1 : -1;
        const int rows = dy > 0 ? dy : -dy;
        const double step = double(x1 - x0) / rows;
        // The edge crosses row j when it spans the row's centre j + 0.5; rows outside the
        // contour's bounds are stepped over at once.
        int first = 0, last = rows;
        // Example: a downward edge from y0 = 0 spanning 24 rows, with bounds top 8 and bottom 16,
        // keeps k in 8..15.
        if (direction > 0) {
            first = std::max(first, bounds.top - y0);
            last = std::min(last, bounds.bottom - y0);
        } else {
            first = std::max(first, y0 - bounds.bottom);
            last = std::min(last, y0 - bounds.top);
        }
        // x at row centre k + 0.5: the edge (0, 0)→(16, 4) has step 4 and gives crossings 2, 6, 10
        // and 14 on rows 0 to 3.
        double x = x0 + step / 2 + first * step;
        // An upward edge first enters row y0 − 1, the row just above its start.
        int row = direction > 0 ? y0 + first : y0 - 1 - first;
        for (int k = first; k < last; ++k) {
            if (row >= bounds.top && row < bounds.bottom) InsertCrossing(row, static_cast<int>(x + 0.5), direction);
            x += step;
            row += direction;
        }
    }
}

Rasterizer::Crossing* Rasterizer::NewCrossing() {
    // A block is needed before the first record and whenever the newest is full; a recycled block
    // is taken before allocating a new one.
    if (!usedBlocks_ || usedInNewest_ == int(kBlockRecords)) {
        CrossingBlock* block = freeBlocks_;
        if (block) {
            freeBlocks_ = block->next;
        } else {
            try {
                blocks_.push_back(std::make_unique<CrossingBlock>());
            } catch (const std::bad_alloc&) {
                throw App::ExceptionInfo(App::ExceptionInfo::kResource);
            }
            block = blocks_.back().get();
        }
        // The new block goes to the front, so usedBlocks_ always points at the block being filled.
        block->next = usedBlocks_;
        usedBlocks_ = block;
        usedInNewest_ = 0;
    }
    return &usedBlocks_->records[usedInNewest_++];
}

// Insertion walks the row's list, so its cost grows with the number of crossings already in that
// row.
void Rasterizer::InsertCrossing(int row, int x, int direction) {
    Crossing* c = NewCrossing();
    c->x = x;
    c->direction = direction;
    // Sorted by x; a new crossing goes after those with an equal or smaller x.
    Crossing** link = &rows_[size_t(row)];
    while (*link && (*link)->x <= x) link = &(*link)->next;
    c->next = *link;
    *link = c;
}

void Rasterizer::Render(ImageBuffer& buffer, uint32_t colour, int opacity, bool alphaOnly, const Rect* clip) {
    Rect pixels = buffer.Bounds();
    if (clip) pixels = Intersect(*clip, pixels);
    if (pixels.IsEmpty()) return;
    // The pixel area is the buffer, cut to the clip when one is given; in sub-samples it is then
    // cut to the contours' union.
    Bounds area{std::max(unionBounds_.left, pixels.left << kShift), std::max(unionBounds_.top, pixels.top << kShift),
                std::min(unionBounds_.right, pixels.right << kShift),
                std::min(unionBounds_.bottom, pixels.bottom << kShift)};
    if (area.IsEmpty()) return;
    // A negative opacity counts as 0 and yields zero coverage.
    opacity = std::max(opacity, 0);

    const int px0 = area.left >> kShift, px1 = area.right >> kShift;
    for (int y = area.top >> kShift; y < area.bottom >> kShift; ++y) {
        // The coverage row is cleared for each pixel row across the area's columns, plus one cell
        // past them.
        std::fill(coverage_.begin() + px0, coverage_.begin() + px1 + 1, uint8_t(0));
        for (int sub = y << kShift; sub < (y + 1) << kShift; ++sub) {
            if (sub < area.top || sub >= area.bottom) continue;
            // Non-zero winding: a span opens where the count leaves zero and closes where it
            // returns to zero, so overlapping contours of the same direction fill only once.
            int winding = 0, l = 0;
            for (const Crossing* c = rows_[size_t(sub)]; c; c = c->next) {
                const int before = winding;
                winding += c->direction;
                if (before == 0 && winding != 0) {
                    l = c->x;
                } else if (before != 0 && winding == 0) {
                    int m = c->x;
                    // Spans wholly outside the area are skipped; the rest are clipped to it.
                    if (m < area.left || l >= area.right) continue;
                    int from = std::max(l, area.left);
                    m = std::min(m, area.right - 1);
                    // A span covers its end column too: one sub-sample more than m − l.
                    int units = (m - from + 1) * kUnitsPerSample;
                    // Example: from 5 to m 20 gives 64 units. The first cell takes 4 × 3 = 12 for
                    // sub-samples 5..7, the next takes 32 for 8..15, and the last takes 20 for
                    // 16..20.
                    int cell = from >> kShift;
                    int add = std::min(units, kUnitsPerSample * ((1 << kShift) - (from & kSubMask)));
                    AddSaturated(coverage_[size_t(cell)], add);
                    for (units -= add; units > 0; units -= add) {
                        add = std::min(kUnitsPerRow, units);
                        AddSaturated(coverage_[size_t(++cell)], add);
                    }
                }
            }
        }
        uint32_t* row = buffer.Row(y);
        for (int x = px0; x < px1; ++x) {
            int cover = coverage_[size_t(x)];
            // Opacity 256 or more leaves coverage as it is; 128 halves it, so 255 becomes 127.
            if (opacity < 256) cover = (cover * opacity) >> 8;
            // Alpha-only mode replaces the alpha byte with coverage, writing zero where nothing
            // covers, and ignores colour.
            if (alphaOnly) row[x] = (row[x] & 0x00FFFFFFu) | (uint32_t(cover) << 24);
            else if (cover) row[x] = CoverageBlend(row[x], colour, cover);
        }
    }
}
