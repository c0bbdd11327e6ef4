/*
 * Translates host images into engine frame descriptors and copies pixels between host images,
 * descriptors and a frame the plug-in owns. LayoutOf reads what is needed of an OFX image;
 * CanDescribe requires the engine format chosen by FrameFormatFor to have the host's pixel size,
 * and DescribableInPlace adds alignment and whole-pixel row spacing. FillBufferDesc then points a
 * descriptor at the host's memory; an image refused there can go through TempFrameBuffer::Fill and
 * come back with CopyOut. Host rows are always counted from the bottom row via HostRow, with the
 * sign of rowBytes giving their direction in memory.
 */
#include "ofx/HostFrames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Format codes index the table directly; a negative code or one of 18 or more gets 4.
int FrameBytesPerPixel(int32_t format) {
    static constexpr int kBytes[18] = {3, 4, 4, 4, 6, 8, 8, 6, 8, 8, 12, 16, 16, 1, 2, 2, 4, 16};
    return format >= 0 && format < 18 ? kBytes[format] : 4;
}

HostImageLayout LayoutOf(const OFX::Image& image) {
    return {image.getPixelData(), image.getBounds(), image.getRowBytes(), image.getPixelDepth(),
            image.getPixelComponents(), image.getPixelAspectRatio()};
}

// Alpha and RGB components share one code at each depth, and depths not listed take the default
// branch; CanDescribe refuses the pairs whose sizes disagree.
int32_t FrameFormatFor(OFX::BitDepthEnum depth, OFX::PixelComponentEnum components) {
    const bool rgba = components == OFX::ePixelComponentRGBA;
    switch (depth) {
    case OFX::eBitDepthUShort: return 5;
    case OFX::eBitDepthFloat: return rgba ? 11 : 17;
    case OFX::eBitDepthUByteBGR: return 3;
    case OFX::eBitDepthFloatBGR: return 17;
    default: return rgba ? 1 : 3;
    }
}

// The sample size times the component count: float RGBA gives 4 * 4 = 16, byte RGB 3 * 1 = 3,
// 16-bit alpha 2.
int HostBytesPerPixel(OFX::BitDepthEnum depth, OFX::PixelComponentEnum components) {
    int sample = 0;
    switch (depth) {
    case OFX::eBitDepthUByte: case OFX::eBitDepthUByteBGR: sample = 1; break;
    case OFX::eBitDepthUShort: case OFX::eBitDepthUShortBGR: case OFX::eBitDepthHalf: sample = 2; break;
    case OFX::eBitDepthFloat: case OFX::eBitDepthFloatBGR: sample = 4; break;
    default: return 0;
    }
    switch (components) {
    case OFX::ePixelComponentRGBA: return 4 * sample;
    case OFX::ePixelComponentRGB: return 3 * sample;
    case OFX::ePixelComponentAlpha: return sample;
    default: return 0;
    }
}

bool CanDescribe(const HostImageLayout& image) {
    // Half float has no processor path and 16-bit blue-first no format at all; both would get a
    // format of another sample size, as would every layout whose real pixel size differs.
    if (image.depth == OFX::eBitDepthHalf || image.depth == OFX::eBitDepthUShortBGR) return false;
    // Unknown depth or components give 0 and are refused. The row spacing must hold a full row of
    // pixels: 1920 pixels of float RGBA need at least 30720 bytes. The arithmetic is done in long
    // long so wide bounds cannot overflow int.
    const int bytes = HostBytesPerPixel(image.depth, image.components);
    if (bytes == 0 || bytes != FrameBytesPerPixel(FrameFormatFor(image.depth, image.components))) return false;
    const long long width = std::llabs(static_cast<long long>(image.bounds.x2) - image.bounds.x1);
    return std::llabs(static_cast<long long>(image.rowBytes)) >= width * bytes;
}

// A negative width or height still counts as a size here.
bool IsUsableFrame(const BufferDesc& desc) {
    return desc.width != 0 && desc.height != 0 && ((desc.pixels && desc.stride != 0) || desc.texture != 0);
}

namespace {

// Absolute spans, so bounds given in either order give the same size.
int WidthOf(const HostImageLayout& image) { return std::abs(image.bounds.x2 - image.bounds.x1); }
int HeightOf(const HostImageLayout& image) { return std::abs(image.bounds.y2 - image.bounds.y1); }

// Only the pixels' bytes, never the padding after them; 0 when the pixel size is unknown.
size_t PixelBytesOfRow(const HostImageLayout& image) {
    return static_cast<size_t>(WidthOf(image)) * static_cast<size_t>(HostBytesPerPixel(image.depth, image.components));
}

}  // namespace

// Beyond CanDescribe, the stride is counted in pixels, so the row spacing must divide by the pixel
// size: byte RGBA with 7682-byte rows is refused, while 7680 passes. The data address must also be
// a multiple of the sample size SampleBytes reports for the format.
bool DescribableInPlace(const HostImageLayout& image) {
    if (!image.data || !CanDescribe(image)) return false;
    const int32_t format = FrameFormatFor(image.depth, image.components);
    const long long bytes = FrameBytesPerPixel(format);
    const int sample = SampleBytes(format);
    return static_cast<long long>(image.rowBytes) % bytes == 0 &&
           reinterpret_cast<uintptr_t>(image.data) % static_cast<uintptr_t>(sample) == 0;
}

// With negative rowBytes, higher y goes to lower addresses; the ptrdiff_t product keeps large
// offsets from overflowing int.
uint8_t* HostRow(const HostImageLayout& image, int y) {
    return static_cast<uint8_t*>(image.data) + static_cast<ptrdiff_t>(y) * image.rowBytes;
}

// The overlap is found in canvas coordinates, and each image's row and column offsets are taken
// from its own x1 and y1: with source x1 = 0 and output x1 = 100, column 100 is 100 pixels into
// the source row and at the start of the output row. Only pixel sizes are compared, and bytes are
// copied unconverted. memmove lets the two images share memory.
void CopyHostPixels(const HostImageLayout& source, const HostImageLayout& output) {
    if (!source.data || !output.data) return;
    const int bytes = HostBytesPerPixel(output.depth, output.components);
    if (bytes == 0 || bytes != HostBytesPerPixel(source.depth, source.components)) return;
    const int x0 = std::max(source.bounds.x1, output.bounds.x1), x1 = std::min(source.bounds.x2, output.bounds.x2);
    const int y0 = std::max(source.bounds.y1, output.bounds.y1), y1 = std::min(source.bounds.y2, output.bounds.y2);
    if (x0 >= x1 || y0 >= y1) return;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * static_cast<size_t>(bytes);
    for (int y = y0; y < y1; ++y)
        std::memmove(HostRow(output, y - output.bounds.y1) + static_cast<ptrdiff_t>(x0 - output.bounds.x1) * bytes,
                     HostRow(source, y - source.bounds.y1) + static_cast<ptrdiff_t>(x0 - source.bounds.x1) * bytes,
                     rowBytes);
}

// Rows are taken from the bottom, one image height of them, each zeroed over its pixel bytes only.
void ClearHostPixels(const HostImageLayout& image) {
    if (!image.data) return;
    const size_t bytes = PixelBytesOfRow(image);
    for (int y = 0; y < HeightOf(image); ++y) std::memset(HostRow(image, y), 0, bytes);
}

// For height 1080 and rowBytes -7680 in byte RGBA, the pointer moves back 1079 * 7680 bytes to the
// lowest-addressed row, and the stride becomes 7680 / 4 = 1920 pixels. Every field of the
// descriptor is written, so nothing from an earlier image is left in it.
bool FillBufferDesc(const HostImageLayout* image, BufferDesc& desc, bool& rowsAscending) {
    if (!image || !DescribableInPlace(*image)) return false;
    const int width = std::abs(image->bounds.x2 - image->bounds.x1);
    const int height = std::abs(image->bounds.y2 - image->bounds.y1);
    long long rowBytes = image->rowBytes;
    auto* pixels = static_cast<uint8_t*>(image->data);
    rowsAscending = true;
    if (rowBytes < 0) {
        // Top-down rows: the lowest-addressed row is the top one, (height - 1) rows below the
        // bottom-left pixel the host points at.
        rowsAscending = false;
        rowBytes = -rowBytes;
        if (pixels && height > 0) pixels -= static_cast<long long>(height - 1) * rowBytes;
    }
    const int32_t format = FrameFormatFor(image->depth, image->components);
    desc.format = format;
    desc.pixels = pixels;
    desc.width = width;
    desc.height = height;
    desc.stride = static_cast<int32_t>(static_cast<unsigned long long>(rowBytes) /
                                       static_cast<unsigned>(FrameBytesPerPixel(format)));
    desc.gain = 1.0f;
    desc.channelOrder = 0;
    desc.pixelAspect = static_cast<float>(image->pixelAspect);
    desc.texture = 0;
    desc.rangeMin = -1000.0f;
    desc.rangeMax = 1000.0f;
    desc.reserved1 = nullptr;
    desc.reserved2 = 0;
    return true;
}

// The strides are pixel counts, turned into bytes with each side's own pixel size. With different
// formats, bytes are copied unconverted. When flipping, source row i goes to destination row rows
// - 1 - i; a 1920x1080 source into a 1280x720 destination copies 720 rows of 1280 pixels.
void CopyFrame(const BufferDesc& source, const BufferDesc& destination, bool flipRows) {
    if (!source.pixels || !destination.pixels) return;
    const int sourceBpp = FrameBytesPerPixel(source.format), destinationBpp = FrameBytesPerPixel(destination.format);
    const size_t rowBytes = static_cast<size_t>(std::max(0, std::min(source.width, destination.width))) *
                            static_cast<size_t>(std::min(sourceBpp, destinationBpp));
    const int rows = std::min(source.height, destination.height);
    for (int i = 0; i < rows; ++i)
        std::memmove(static_cast<uint8_t*>(destination.pixels) +
                         static_cast<ptrdiff_t>(flipRows ? rows - 1 - i : i) * destination.stride * destinationBpp,
                     static_cast<const uint8_t*>(source.pixels) + static_cast<ptrdiff_t>(i) * source.stride * sourceBpp,
                     rowBytes);
}

// An unchanged size and format returns the same block with its contents kept; otherwise the old
// block is freed first. The format is recorded even when the size is refused, and a size of 0 or
// less answers null. Rows are packed, so the stride equals the width.
void* TempFrameBuffer::AllocateBuffer(int32_t w, int32_t h, int32_t formatCode) {
    if (pixels && width == w && height == h && format == formatCode) return pixels;
    Free();
    format = formatCode;
    if (w <= 0 || h <= 0) return nullptr;
    void* memory = std::malloc(static_cast<size_t>(w) * static_cast<size_t>(FrameBytesPerPixel(formatCode)) *
                               static_cast<size_t>(h));
    if (!memory) return nullptr;
    pixels = memory;
    width = w;
    height = h;
    stride = w;
    return pixels;
}

// Host rows are taken from the bottom. Without rowsAscending, host row y goes to frame row h - 1 -
// y, putting the host's top row first in memory.
bool TempFrameBuffer::Fill(const HostImageLayout* image, bool rowsAscending) {
    if (!image || !image->data || !CanDescribe(*image)) return false;
    const int w = WidthOf(*image), h = HeightOf(*image);
    if (!AllocateBuffer(w, h, FrameFormatFor(image->depth, image->components))) return false;
    gain = 1.0f;
    pixelAspect = static_cast<float>(image->pixelAspect);
    // Row by row in bytes: the host's rows may be any number of bytes apart.
    const size_t bytes = PixelBytesOfRow(*image);
    for (int y = 0; y < h; ++y) std::memcpy(Row(rowsAscending ? y : h - 1 - y), HostRow(*image, y), bytes);
    return true;
}

// The row mapping is the same as Fill's, so a Fill followed by CopyOut with the same flag returns
// every row to its place; each row copies the smaller of the host's pixel bytes and the frame's
// row length.
void TempFrameBuffer::CopyOut(const HostImageLayout& image, bool rowsAscending) const {
    if (!pixels || !image.data || WidthOf(image) != width || HeightOf(image) != height) return;
    const size_t bytes = std::min(PixelBytesOfRow(image), static_cast<size_t>(RowBytes()));
    for (int y = 0; y < height; ++y) std::memcpy(HostRow(image, y), Row(rowsAscending ? y : height - 1 - y), bytes);
}

// Walks source rows from sourceRow by sourceStep and destination rows from destinationRow by
// destinationStep until either image runs out. With duplicate, each source row also goes to the
// next destination row: with both steps 1, source row 0 fills destination rows 0 and 1, and row 1
// fills rows 2 and 3, doubling the height. A flip flag counts that image's rows from its other
// end.
void TempFrameBuffer::CopyRows(const BufferDesc& source, const BufferDesc& destination, bool flipSource,
                               int sourceRow, int sourceStep, bool flipDestination, int destinationRow,
                               int destinationStep, bool duplicate) {
    if (!source.pixels || !destination.pixels || source.width == 0 || source.height == 0 || destination.width == 0 ||
        destination.height == 0 || sourceRow >= source.height)
        return;
    const ptrdiff_t sourceRowBytes = static_cast<ptrdiff_t>(source.stride) * FrameBytesPerPixel(source.format);
    const ptrdiff_t destinationRowBytes =
        static_cast<ptrdiff_t>(destination.stride) * FrameBytesPerPixel(destination.format);
    // Never past the end of a source row that is narrower than the destination's.
    const size_t copyBytes = std::min(static_cast<size_t>(destination.width) * FrameBytesPerPixel(destination.format),
                                      static_cast<size_t>(source.width) * FrameBytesPerPixel(source.format));
    auto sourceAt = [&](int r) {
        return static_cast<const uint8_t*>(source.pixels) + (flipSource ? source.height - r - 1 : r) * sourceRowBytes;
    };
    auto destinationAt = [&](int r) {
        return static_cast<uint8_t*>(destination.pixels) +
               (flipDestination ? destination.height - r - 1 : r) * destinationRowBytes;
    };
    while (destinationRow < destination.height) {
        std::memcpy(destinationAt(destinationRow), sourceAt(sourceRow), copyBytes);
        if (duplicate) {
            destinationRow += destinationStep;
            if (destinationRow < destination.height)
                std::memcpy(destinationAt(destinationRow), sourceAt(sourceRow), copyBytes);
        }
        sourceRow += sourceStep;
        destinationRow += destinationStep;
        if (sourceRow >= source.height) break;
    }
}

// A frame without pixels is left as it is; the format code is kept after freeing.
void TempFrameBuffer::Free() {
    if (!pixels) return;
    std::free(pixels);
    gain = 1.0f;
    pixels = nullptr;
    width = height = stride = channelOrder = 0;
    reserved1 = nullptr;
    reserved2 = 0;
}
