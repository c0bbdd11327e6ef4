#pragma once
#include "core/tools/GenericWorld.h"

class ImageBuffer;

// Pixel copies between the core's 8-bit images and the editor's drawing buffers: the destination
// is sized to the source and every pixel keeps its four bytes in their order. A destination that
// cannot be sized is left without a copy; neither function throws.
void CopyWorldToImageBuffer(const GenericWorld<Int8PixelARGB>& source, ImageBuffer& destination);
void CopyImageBufferToWorld(const ImageBuffer& source, GenericWorld<Int8PixelARGB>& destination);
