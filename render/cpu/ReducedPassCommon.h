#pragma once
// The whole-image pass of the tools that make their effect once, on a reduced copy of the whole
// frame, and lay it over every full-resolution band (StarFilter, FilmGrain, SwingTilt).
#include <cstdint>
#include <functional>

#include "render/cpu/CpuContext.h"

namespace ReducedPass {

// One pass over the frame the engine keeps in scratch image 0 of `engine`:
// 1. a pass context is made and published in the tool's fields with the reduction factor (both are
//    cleared when the pass ends, also on an exception); when it cannot be made nothing happens;
// 2. scratch image 0 is reduced into it (progress from .. middle); App::ExceptionInfo {14} when that
//    fails;
// 3. `build` makes the effect on it, its result left as the pass context's current image;
// 4. `tile` runs on every band of scratch image 0 (progress middle .. to), finding the pass context
//    through the tool.
// A build that fails leaves the frame as it was: laying a half-made effect (or the reduced picture
// itself) over the bands would add the picture to itself.
void Run(CpuContext& engine, CpuContext*& passContext, int32_t& passFactor, TileProgressFn progress, double from,
         double to, const std::function<void(CpuContext&)>& build, CpuContext::TileCallback tile, void* userData);

// The band's part of the pass context's current image, scaled up to the band's full size into
// `target` (a buffer of the band's size). Throws App::ExceptionInfo {14} when the rectangles do not fit.
void ScaleUpInto(CpuContext& band, CpuContext& passContext, int32_t factor, FloatBufferRGBA& target);

// A temporary buffer of the current image's size, after the context's earlier ones are released;
// App::ExceptionInfo {14} when there is none.
FloatBufferRGBA_IPP& FreshTempBuffer(CpuContext& context);

}  // namespace ReducedPass
