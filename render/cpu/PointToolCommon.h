#pragma once
// Steps shared by the processor renders of the point tools (tone, film process, filters, colour
// correctors and the weighted exposures).
#include "CpuRender/KernelFrame.h"
#include "core/tools/PipelineScope.h"

namespace PointTool {

// 2^stops on red, green and blue through one pass; no pass at all for 0 stops.
void ExposureStep(CpuContext& context, double stops);

// Opens a kernel step, in place unless asked for a new image; false when the context has no image or
// no buffer (the caller skips or stops, as its tool asks).
bool OpenStep(CpuContext& context, KernelRegion& region, bool inPlace = true);
// The same for the steps whose failure ends the render with App::ExceptionInfo {14}.
KernelRegion OpenStepOrThrow(CpuContext& context, bool inPlace = true);

// Where a tool's geometry lands in the image the context works on. Positions are percent of the
// whole picture from its centre; a tile or a proxy sees them in its own pixels.
struct FrameGeometry {
    double width = 0.0, height = 0.0;  // the whole picture (CpuContext::GetWorkingSize)
    double originX = 0.0, originY = 0.0;  // the context's tile origin
    double aspect = 1.0;  // Pipeline::PixelAspect
    bool flipped = false;  // rows stored bottom first: Y negates vertical positions, RowY mirrors rows

    double X(double percent) const { return (percent * 0.01 + 0.5) * width - originX; }
    double Y(double percent) const { return ((flipped ? -percent : percent) * 0.01 + 0.5) * height - originY; }
    // The same for a kernel that weighs row y at y itself: flipped rows mirror row y onto row
    // height - 1 - y, so the weights land on the same picture rows either way.
    double RowY(double percent) const {
        const double top = (percent * 0.01 + 0.5) * height;
        return (flipped ? height - 1.0 - top : top) - originY;
    }
    // The picture's diagonal with widths in square-pixel units.
    double Diagonal() const;
};
FrameGeometry Geometry(Pipeline& pipeline, CpuContext& context);

}  // namespace PointTool
