/*
 * An ImageBuffer with unaligned rows that copies all or part of itself to the context's window,
 * offset by the context's origin, and marks the context as drawn.
 */
#include "ui/toolkit/NativeImageBuffer.h"

#include "platform/window/Window.h"
#include "ui/toolkit/WindowContext.h"

void NativeImageBuffer::Allocate(int width, int height, bool) { ImageBuffer::Allocate(width, height, false); }

void NativeImageBuffer::Present(int x, int y, WindowContext* context) const {
    if (IsEmpty() || !context || !context->window) return;
    context->window->Blit(Row(0), RowBytes(), Width(), Height(), x + context->originX, y + context->originY);
    context->drawn = true;
}

void NativeImageBuffer::PresentRect(int sourceX, int sourceY, int width, int height, int destX, int destY, WindowContext* context) const {
    if (IsEmpty() || !context || !context->window) return;
    // A negative source start moves the destination by the same amount and shrinks the size. For
    // example, sourceX −3 with width 10 becomes sourceX 0, width 7 and destX + 3, before the copy
    // is cut to the buffer.
    if (sourceY < 0) {
        destY -= sourceY;
        height += sourceY;
        sourceY = 0;
    }
    if (sourceX < 0) {
        destX -= sourceX;
        width += sourceX;
        sourceX = 0;
    }
    if (sourceX >= Width() || sourceY >= Height()) return;
    if (width > Width() - sourceX) width = Width() - sourceX;
    if (height > Height() - sourceY) height = Height() - sourceY;
    if (width <= 0 || height <= 0) return;
    context->window->Blit(Row(sourceY) + sourceX, RowBytes(), width, height, destX + context->originX, destY + context->originY);
    context->drawn = true;
}
