/*
 * Runs the capability checks on a device and gives ATI cards with rectangle textures of at least
 * 8192 the 32-bit float flag.
 */
#include "render/gpu/GraphicsProbe.h"

#include "render/gpu/OGLContext.h"

bool ProbeGraphicsCard(OGLContext& device, bool float32NeedsRectangles) {
    if (!device.QueryCapabilities()) return false;
    const bool usable = device.CheckRectangleSupport();
    device.CheckFloatSupport();  // only for the flags it records
    if ((usable || !float32NeedsRectangles) && device.IsVendorATI() && device.MaxRectangleSize() >= 8192)
        device.SetFloat32(true);
    return usable;
}
