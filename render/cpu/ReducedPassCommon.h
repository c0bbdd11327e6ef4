#pragma once
// The whole-image pass of the tools that make their effect once, on a reduced copy of the whole
// frame, and lay it over every full-resolution band (Telecine, Diffusion, Deflare, Anamorphic,
// ShutterStreak, EdgeSoftness, StarFilter, FilmGrain, SwingTilt).
#include <cstdint>
#include <functional>

#include "CpuRender/KernelFrame.h"
#include "render/cpu/CpuContext.h"

namespace ReducedPass {

// One pass over the frame the engine keeps in scratch image 0 of `engine`:
// 1. a pass context is made and published in the tool's fields with the reduction factor (both are
//    cleared when the pass ends, also on an exception); when it cannot be made nothing happens;
// 2. scratch image 0 is reduced into it (progress from .. middle); App::ExceptionInfo {14} when that
//    fails;
// 3. `build` makes the effect on it, its result left as the pass context's current image;
// 4. `tile` runs on every band of scratch image 0 (progress middle .. to), finding the pass context
//    through the tool. The band loop catches what a band throws; a loop that stopped part-way has
//    left the frame half done, which is thrown as {14} rather than passed off as a finished pass.
// A build that fails leaves the frame as it was: laying a half-made effect (or the reduced picture
// itself) over the bands would add the picture to itself.
void Run(CpuContext& engine, CpuContext*& passContext, int32_t& passFactor, TileProgressFn progress, double from,
         double to, const std::function<void(CpuContext&)>& build, CpuContext::TileCallback tile, void* userData);
// The same, but what `build` throws reaches the caller, after the pass context is gone.
void RunOrThrow(CpuContext& engine, CpuContext*& passContext, int32_t& passFactor, TileProgressFn progress,
                double from, double to, const std::function<void(CpuContext&)>& build, CpuContext::TileCallback tile,
                void* userData);

// The band's part of the pass context's current image, scaled up to the band's full size into
// `target` (a buffer of the band's size). A thin last band can round to no row of the reduced image,
// or to rows past its end; it then takes the nearest row (or column) instead of going without the
// effect. Throws App::ExceptionInfo {14} when there is no reduced image.
void ScaleUpInto(CpuContext& band, CpuContext& passContext, int32_t factor, FloatBufferRGBA& target);

// A temporary buffer of the current image's size, after the context's earlier ones are released;
// App::ExceptionInfo {14} when there is none.
FloatBufferRGBA_IPP& FreshTempBuffer(CpuContext& context);

// The band's pixels before the tool, from scratch image 0, in a fresh temporary buffer. Throws {14}
// when there is no buffer, no scratch image or the read fails.
FloatBufferRGBA& ReadOwnBand(CpuContext& band);

// Opens a step in place on the band and fills its source with the pass context's result scaled up;
// the combine then writes the region's destination. Throws {14} as ScaleUpInto and without a pass.
KernelRegion ScaleUpIntoStep(CpuContext& band, CpuContext* passContext, int32_t factor);

// Blur sizes for CpuContext::RecursiveGaussian from a look file's values: at the cap the blur's sigma
// is already some fifteen image widths (a flat picture), and an infinite size would turn the
// picture into NaN. NaN becomes 0; below the cap (negative sizes too) the value passes unchanged.
inline constexpr double kMaxBlurSize = 100.0;
double LimitBlurSize(double size);
// CpuContext::RecursiveGaussian with the size limited as above; a blur that cannot run throws {14}.
void Blur(CpuContext& context, double size, bool skipY, bool skipX);

}  // namespace ReducedPass
