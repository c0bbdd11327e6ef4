#pragma once
// Host images as engine frame descriptors, the pass-through copy, and the private frame of a modal
// editing session.
#include <cstdint>

#include "core/imaging/BufferDesc.h"
#include "ofx/support/Clip.h"

// Bytes per pixel of an engine format code; 4 for a code outside the table. The plug-in keeps its
// own copy because it never links the engine.
int FrameBytesPerPixel(int32_t format);

// What the plug-in reads of a host image.
struct HostImageLayout {
    void* data = nullptr;  // the bottom-left pixel
    OfxRectI bounds{};
    int rowBytes = 0;      // negative when rows run top-down in memory
    OFX::BitDepthEnum depth = OFX::eBitDepthNone;
    OFX::PixelComponentEnum components = OFX::ePixelComponentNone;
    double pixelAspect = 1.0;
};
HostImageLayout LayoutOf(const OFX::Image& image);

// Engine format code for a depth and components.
int32_t FrameFormatFor(OFX::BitDepthEnum depth, OFX::PixelComponentEnum components);

// Bytes per pixel the host's image really has; 0 when its depth or components are unknown.
int HostBytesPerPixel(OFX::BitDepthEnum depth, OFX::PixelComponentEnum components);

// True when the engine format for the image has the image's own pixel size, so a descriptor would
// address the host's memory correctly (16-bit blue-first, half float, and anything but RGBA in
// 8-bit or float have no such format).
bool CanDescribe(const HostImageLayout& image);

// Whether the engine can address a describable image where it is: pixels set and aligned to the
// sample size, and rows a whole number of pixels apart (a descriptor's stride counts pixels). Hosts
// may pad rows by any number of bytes; such images go through a frame of the plug-in's own.
bool DescribableInPlace(const HostImageLayout& image);

// Describes the image where it is; a null image, or one CanDescribe or DescribableInPlace refuses,
// leaves the descriptor as it was (the callers' defaults count as unusable). True when written.
bool FillBufferDesc(const HostImageLayout* image, BufferDesc& desc, bool& rowsAscending);

// Row y of an image with pixels, counted from its bottom row.
uint8_t* HostRow(const HostImageLayout& image, int y);

// Pixel (x, y) of the output gets the source's pixel (x, y), over the area both images hold, whatever
// the row order and row length of each; the bytes after a row's last pixel are never written.
// Both must be describable images of one pixel size.
void CopyHostPixels(const HostImageLayout& source, const HostImageLayout& output);

// Every pixel of a describable image transparent black; the bytes after each row's last pixel stay.
void ClearHostPixels(const HostImageLayout& image);

// Row by row, the smaller width, pixel size and height of the two; in memory order, or with the
// rows reversed when the two run in opposite directions.
void CopyFrame(const BufferDesc& source, const BufferDesc& destination, bool flipRows = false);

// True when a descriptor has a size and either pixels with a stride or a texture.
bool IsUsableFrame(const BufferDesc& desc);

// A frame descriptor owning its pixels (C allocator), stride equal to width.
class TempFrameBuffer : public BufferDesc {
public:
    TempFrameBuffer() = default;
    ~TempFrameBuffer() { Free(); }
    TempFrameBuffer(const TempFrameBuffer&) = delete;
    TempFrameBuffer& operator=(const TempFrameBuffer&) = delete;

    void* AllocateBuffer(int32_t w, int32_t h, int32_t formatCode);
    // Copies the image in, the top row first in memory (the bottom row first when ascending); false
    // when it has no pixels, cannot be described or no memory is left.
    bool Fill(const HostImageLayout* image, bool rowsAscending = false);
    // Copies the frame into the image it was filled from (the same size), in the same row order.
    void CopyOut(const HostImageLayout& image, bool rowsAscending) const;
    static void CopyRows(const BufferDesc& source, const BufferDesc& destination, bool flipSource, int sourceRow,
                         int sourceStep, bool flipDestination, int destinationRow, int destinationStep, bool duplicate);
    void Free();
};
