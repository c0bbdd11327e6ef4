#pragma once
// The reduced-copy whole-image pass shared by the tools that combine the picture with a blurred,
// streaked or softened copy of itself: the copy is made once from the whole image reduced to at
// most 2048 on either side, and every full-resolution band is combined with its part of it scaled
// back up.
#include <cstdint>
#include <functional>

#include "CpuRender/KernelFrame.h"
#include "core/tools/ToolBase.h"
#include "render/cpu/CpuContext.h"

namespace ReducedCopy {

// Where a tool keeps the pass's private context and reduction factor while the pass runs.
struct PassSlot {
    CpuContext*& context;
    int32_t& factor;
};

// On `context` (whose scratch image 0 holds the whole image): a private context R gets the image
// reduced by DownsampleFactor (progress from..middle), `reduced` runs on R, then every band of
// scratch image 0 goes through `tile` with `tool` (progress middle..to) and is written back. The
// slot holds R only while the pass runs. No private context to be had: nothing happens. A failed
// reduction throws App::ExceptionInfo {14}, as does whatever `reduced` or `tile` throw.
void Run(PassSlot slot, CpuContext& context, TileProgressFn progress, double from, double to,
         const std::function<void(CpuContext& reduced)>& reduced, CpuContext::TileCallback tile, void* tool);

// Tile start, first half: the band's pixels before the tool, from scratch image 0, in a new
// temporary buffer (the context's temporaries freed first). Throws {14} when there is no buffer, no
// scratch image or the read fails.
FloatBufferRGBA& ReadOwnBand(CpuContext& tile);

// Tile start, second half: opens a step in place and fills its source with the pass context's
// current image scaled up over the band's place. The returned region's source holds the scaled-up
// copy; its destination is where the combine writes.
KernelRegion ScaleUpReduced(CpuContext& tile, CpuContext* pass, int32_t factor);

// Blur sizes for CpuContext::RecursiveGaussian from a look file's values: at the cap the blur's sigma
// is already some fifteen image widths (a flat picture), and an infinite size would turn the
// picture into NaN. NaN becomes 0; below the cap (negative sizes too) the value passes unchanged.
inline constexpr double kMaxBlurSize = 100.0;
double LimitBlurSize(double size);

// CpuContext::RecursiveGaussian with the size limited as above; a blur that cannot run throws {14}.
void Blur(CpuContext& context, double size, bool skipY, bool skipX);

// A temporary buffer of the current image's size after the temporaries are freed; throws {14}.
FloatBufferRGBA& FreshTempBuffer(CpuContext& context);

}  // namespace ReducedCopy
