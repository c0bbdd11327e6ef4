#pragma once
// Flare and streak kernels. The streak and reflection routines read the source at other places, so
// their source and destination must be different images; FlareThreshold may run in place. Rows of
// the destination are split among threads; results do not depend on the thread count. Sizes handed
// in (W, H, row counts) are also cut to the images' own, so no argument makes a kernel read outside
// an image.
#include "CpuRender/KernelFrame.h"

namespace CpuRender {

// Two vertically reduced copies of the first `rows` source rows, with black between: destination
// row y < rows / 3 is the mean of source rows 3y .. 3y + 2; rows up to 2 rows / 3 are 0; row y from
// there repeats row y - 2 rows / 3 of the first copy.
void PreStreak(const KernelRegion& region, int rows);

// The middle third of a PreStreak image (of `rows` rows) stretched three times, shaped and added:
// d = v^exponent x gain + added, v read linearly between source rows at y / 3 + rows / 3. `added`
// is read at the destination's place and may be the destination itself.
void PostStreak(const KernelRegion& region, const FloatBufferRGBA& added, int rows, float gain, float exponent);

// x gain 2g^2 up to g = 0.5 and x gain (1 - 2 (1 - g)^2) above, g = clamp((x - low) / (high - low))
// per channel, the ramp at least 0.001 wide: a soft threshold that keeps values above `high`.
void FlareThreshold(const KernelRegion& region, float low, float high, float gain);

// d(x, y) = s(x, y) own + s(W - 1 - x, H - 1 - y) mirrored: the image turned by 180 degrees about
// the centre of a W x H frame and added.
void FlareReflection(const KernelRegion& region, float own, float mirrored, int width, int height);

}  // namespace CpuRender
