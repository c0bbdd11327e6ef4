// Kernels whose destination pixel reads the source elsewhere: mirror, warp, resize, minimum filter.
#include <algorithm>
#include <cmath>

#include "CpuRender/CpuRenderIntelF32.h"
#include "CpuRender/KernelLoop.h"
#include "platform/imaging/FilterMin.h"
#include "platform/imaging/ImageAlloc.h"
#include "platform/imaging/RowOps.h"
#include "platform/imaging/WarpAffine.h"

namespace CpuRender {

void Flip(const KernelRegion& region, int width, int height) {
    const KernelRegion r = Inside(region);
    ForRows(r, [&](int y) {
        // The source size bounds the mirror too, so a W or H larger than the source reads nothing beyond it.
        const int sy = std::max(std::min({height - 1 - y, height - 1, r.source->height - 1}), 0);
        const float* s = ImageRow(*r.source, sy, 0);
        float* d = DstRow(r, y);
        for (int x = r.x0; x < r.x1; ++x) {
            const int sx = std::max(std::min({width - 1 - x, width - 1, r.source->width - 1}), 0);
            Store(d + 4 * (x - r.x0), Load(s + 4 * sx));
        }
    });
}

void SpatialTransform(const KernelRegion& region, const double m[16], int srcWidth, int srcHeight) {
    const KernelRegion r = Inside(region);
    if (!r.IsValid()) return;
    const double coeffs[2][3] = {{m[0], m[4], m[12]}, {m[1], m[5], m[13]}};
    const FloatBufferRGBA& src = *r.source;
    FloatBufferRGBA& dst = *r.destination;
    // Clear and warp one row per step, so each thread streams through its own destination rows.
    ForRows(r, [&](int y) {
        Imaging::ZeroFloat(DstRow(r, y), 4 * r.Width());
        Imaging::WarpAffineBilinearC4(reinterpret_cast<const float*>(src.pixels), std::min(srcWidth, src.width),
                                      std::min(srcHeight, src.height), src.rowBytes,
                                      reinterpret_cast<float*>(dst.pixels), dst.rowBytes, r.x0, y, r.x1, y + 1, coeffs);
    });
}

void Resize(const FloatBufferRGBA& src, const PixelRect& s, FloatBufferRGBA& dst, const PixelRect& d) {
    if (s.x0 >= s.x1 || s.y0 >= s.y1 || d.x0 >= d.x1 || d.y0 >= d.y1 || src.width <= 0 || src.height <= 0) return;
    const float kx = static_cast<float>(d.x1 - d.x0) / static_cast<float>(s.x1 - s.x0);
    const float ky = static_cast<float>(d.y1 - d.y0) / static_cast<float>(s.y1 - s.y0);
    const float invKx = 1.0f / kx;
    const int w = src.width, h = src.height;
    // Positions come from the rectangles as given; only the rows and columns written are kept
    // inside the destination image.
    const int yBegin = std::max(d.y0, 0), yEnd = std::min(d.y1, dst.height);
    const int xBegin = std::max(d.x0, 0), xEnd = std::min(d.x1, dst.width);
    if (xBegin >= xEnd) return;
    Imaging::ParallelRows(yBegin, yEnd, [&](int rowBegin, int rowEnd) {
        for (int y = rowBegin; y < rowEnd; ++y) {
            const float v = static_cast<float>(s.y0) + static_cast<float>(y - d.y0) / ky;
            const float fl = std::floor(v);
            const int l = static_cast<int>(fl);
            const int r0 = std::max(std::min(l, h - 1), 0), r1 = std::max(std::min(l + 1, h - 1), 0);
            const V4 fy = Broadcast(v - fl);
            const float* top = ImageRow(src, r0, 0);
            const float* bottom = ImageRow(src, r1, 0);
            float* out = ImageRow(dst, y, 0);
            for (int x = xBegin; x < xEnd; ++x) {
                const float u = static_cast<float>(s.x0) + invKx * static_cast<float>(x - d.x0);
                const float fm = std::floor(u);
                const int mcol = static_cast<int>(fm);
                const int c0 = std::max(std::min(mcol, w - 1), 0), c1 = std::max(std::min(mcol + 1, w - 1), 0);
                const V4 fx = Broadcast(u - fm);
                const V4 a0 = Load(top + 4 * c0), a1 = Load(top + 4 * c1);
                const V4 b0 = Load(bottom + 4 * c0), b1 = Load(bottom + 4 * c1);
                const V4 t = a0 + (a1 - a0) * fx, b = b0 + (b1 - b0) * fx;
                Store(out + 4 * x, t + (b - t) * fy);
            }
        }
    });
}

int SquareFilter(const KernelRegion& region, int radius) {
    const KernelRegion r = Inside(region, region.source);
    if (!r.IsValid() || radius < 0) return Imaging::kSizeError;
    // With the border replicated, any radius reaching past the area from every pixel gives the
    // area's own minimum: the same pixels for a bounded cost, whatever radius was asked for.
    radius = std::min(radius, std::max(r.Width(), r.Height()));
    const int mask = 2 * radius + 1;
    int bytes = 0;
    const Imaging::Status sizeStatus = Imaging::FilterMinBufferSize(r.Width(), r.Height(), mask, &bytes);
    if (sizeStatus != Imaging::kOk) return sizeStatus;
    void* buffer = Imaging::AllocBytes(static_cast<size_t>(bytes));
    if (!buffer) return Imaging::kMemoryError;
    const Imaging::Status status =
        Imaging::FilterMinBorderReplicateC4(SrcRow(r, r.y0), r.source->rowBytes, DstRow(r, r.y0), r.destination->rowBytes,
                                            r.Width(), r.Height(), mask, radius, buffer);
    Imaging::FreeImage(buffer);
    return status;
}

}  // namespace CpuRender
