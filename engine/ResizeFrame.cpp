/*
 * Scales a frame into another of the same format. The format picks a sample type and channel
 * count, and the pixels go to Imaging::Resize as a typed call with row steps in bytes and the
 * covered destination area as its target size. LayoutOf drives which typed call is made. Covered
 * bounds the target width and height. A format with no layout stops the call before any pixel is
 * touched.
 */
#include "engine/ResizeFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/imaging/Resize.h"

namespace {

enum class Sample { None, U8, U16, F32 };

struct Layout {
    Sample sample;
    int channels;
};

// Formats that share a sample type and channel count resize alike, so ARGB and BGRA go the same
// way as RGBA.
Layout LayoutOf(int32_t format) {
    switch (format) {
        case kFormatRGB8: return {Sample::U8, 3};
        case kFormatRGBA8: case kFormatARGB8: case kFormatBGRA8: return {Sample::U8, 4};
        case kFormatRGB16: return {Sample::U16, 3};
        case kFormatRGBA16: case kFormatARGB16: return {Sample::U16, 4};
        case kFormatRGBFloat: return {Sample::F32, 3};
        case kFormatRGBAFloat: case kFormatARGBFloat: case kFormatBGRAFloat: return {Sample::F32, 4};
        case kFormatGray8: return {Sample::U8, 1};
        case kFormatGray16: return {Sample::U16, 1};
        case kFormatGrayFloat: return {Sample::F32, 1};
        default: return {Sample::None, 0};  // half floats have no resize here
    }
}

// The part of the destination the scaled source covers: the factor times the source size, within
// the destination.
int Covered(int sourceSize, double factor, int destinationSize) {
    // Example: a 1920-wide source at factor 0.5 into a 1280-wide destination covers 960 columns.
    // At factor 1.0 the 1920 is cut to 1280, and a negative product becomes 0.
    const double covered = std::round(sourceSize * factor);
    return covered >= destinationSize ? destinationSize : std::max(static_cast<int>(covered), 0);
}

}  // namespace

void ResizeFrame(const BufferDesc& source, const BufferDesc& destination, double xFactor, double yFactor) {
    if (source.format != destination.format) return;
    const Layout layout = LayoutOf(source.format);
    if (layout.sample == Sample::None || !source.HoldsFrame() || !destination.HoldsFrame()) return;
    // Example: a 1920-wide source into a 960-wide destination gives 0.5, which covers the whole
    // destination width.
    if (xFactor == 0.0) xFactor = static_cast<double>(destination.width) / source.width;
    if (yFactor == 0.0) yFactor = static_cast<double>(destination.height) / source.height;
    // Written as negations so that a NaN factor, like a negative one, also ends the call.
    if (!(xFactor > 0.0) || !(yFactor > 0.0)) return;
    // Supersampling is used only when the frame shrinks along both axes. Shrinking along one axis
    // alone is interpolated linearly.
    const auto mode = xFactor < 1.0 && yFactor < 1.0 ? Imaging::ResizeMode::SuperSample : Imaging::ResizeMode::Linear;
    // Only this w by h area is handed to Resize as its target size.
    const int w = Covered(source.width, xFactor, destination.width), h = Covered(source.height, yFactor, destination.height);
    // Row steps beyond an int describe frames no resize here can take.
    if (source.RowBytes() > INT32_MAX || destination.RowBytes() > INT32_MAX) return;
    // Row steps are in bytes for every sample type.
    const int srcStep = static_cast<int>(source.RowBytes()), dstStep = static_cast<int>(destination.RowBytes());
    switch (layout.sample) {
        case Sample::U8:
            Imaging::Resize(static_cast<const uint8_t*>(source.pixels), srcStep, source.width, source.height,
                            static_cast<uint8_t*>(destination.pixels), dstStep, w, h, layout.channels, mode);
            break;
        case Sample::U16:
            Imaging::Resize(static_cast<const uint16_t*>(source.pixels), srcStep, source.width, source.height,
                            static_cast<uint16_t*>(destination.pixels), dstStep, w, h, layout.channels, mode);
            break;
        case Sample::F32:
            Imaging::Resize(static_cast<const float*>(source.pixels), srcStep, source.width, source.height,
                            static_cast<float*>(destination.pixels), dstStep, w, h, layout.channels, mode);
            break;
        case Sample::None: break;
    }
}
