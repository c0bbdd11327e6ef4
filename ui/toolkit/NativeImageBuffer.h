#pragma once
#include "ui/toolkit/ImageBuffer.h"

class WindowContext;

// An image buffer whose pixels can be copied to the window: the back buffer of every repaint.
// Rows are never padded, so a row is exactly width × 4 bytes as the window takes it.
class NativeImageBuffer : public ImageBuffer {
public:
    void Allocate(int width, int height, bool alignRows) override;

    // The whole buffer at (x, y) of the window, shifted by the context's origin.
    void Present(int x, int y, WindowContext* context) const;
    // A part of the buffer to the window; a negative source origin shrinks the part and moves it into place.
    void PresentRect(int sourceX, int sourceY, int width, int height, int destX, int destY, WindowContext* context) const;
};
