#pragma once
#include "ui/toolkit/Bezier3.h"
#include "ui/toolkit/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class ImageBuffer;

// Scan-converts a VectorPath with 8 × 8 sub-samples per pixel under the non-zero winding rule and
// blends the coverage into a buffer. Colours use only their red, green and blue; the alpha written
// comes from coverage and opacity (0..256, 256 unchanged). In alpha-only mode the coverage goes
// into the pixels' alpha and their colour stays. A null clip is the whole buffer; nothing outside
// the buffer and the clip is written. Tables grow to the largest buffer drawn into and are reused.
class Rasterizer : public Bezier3 {
public:
    static Rasterizer& Shared();

    Rasterizer();
    ~Rasterizer() override;

    // outlineWidth 0 fills the path; otherwise each contour becomes a band of that width in pixels
    // on the right-hand side of its direction of travel (inside the builders' clockwise contours).
    void FillPath(VectorPath& path, ImageBuffer& buffer, uint32_t colour, int opacity, bool alphaOnly,
                  const Rect* clip, double outlineWidth);

    void AddVertex(PathPoint point) override;

private:
    struct Crossing {
        Crossing* next;
        int x;
        int direction;
    };
    struct CrossingBlock;

    struct Vertex {
        int x;
        int y;
    };
    // Bounds in sub-samples: left, top inclusive; right, bottom exclusive.
    struct Bounds {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool IsEmpty() const { return left >= right || top >= bottom; }
    };

    void Prepare(int width, int height);
    void Arc(PathPoint centre, PathPoint end);
    void Outline(double width);
    void CloseContour();
    void InsertCrossing(int row, int x, int direction);
    Crossing* NewCrossing();
    void Render(ImageBuffer& buffer, uint32_t colour, int opacity, bool alphaOnly, const Rect* clip);

    int tableWidth_ = 0;   // sub-samples
    int tableHeight_ = 0;  // sub-samples
    std::vector<Crossing*> rows_;
    std::vector<uint8_t> coverage_;
    std::vector<std::unique_ptr<CrossingBlock>> blocks_;  // every block ever made
    CrossingBlock* usedBlocks_ = nullptr;                 // newest first
    CrossingBlock* freeBlocks_ = nullptr;
    int usedInNewest_ = 0;

    std::vector<Vertex> vertices_;
    Bounds vertexBounds_;
    bool vertexBoundsEmpty_ = true;
    PathPoint current_;
    Bounds unionBounds_;
    int visibleContours_ = 0;
};
