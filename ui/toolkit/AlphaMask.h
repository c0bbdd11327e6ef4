#pragma once
#include "ui/toolkit/Geometry.h"

#include <cstdint>

class ImageBuffer;

// An 8-bit coverage image (0 transparent .. 255 opaque), usually an icon or a strip of equal icon
// frames kept with the program's read-only data; it does not own its pixels.
struct AlphaMask {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    const uint8_t* pixels = nullptr;

    // Blends [srcX, srcRight) × [srcY, srcBottom) of the mask in the colour into the buffer with its
    // top-left corner at (dstX, dstY). A negative srcX or srcY moves the destination by as much.
    void Draw(int srcX, int srcY, int srcRight, int srcBottom, ImageBuffer& buffer, int dstX, int dstY,
              uint32_t colour, int opacity, const Rect* clip) const;
};
