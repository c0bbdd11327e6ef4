#pragma once
#include <cstdint>

// A frame in the caller's memory as it crosses the engine's exports. The layout is a contract
// between separately built binaries: keep the field order, widths and defaults.
struct BufferDesc {
    int32_t format = 1;  // BufferFormat code 0..17
    void* pixels = nullptr;  // row 0 first in memory
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // in pixels, not bytes
    float gain = 1.0f;  // on R, G, B only; applied when not exactly 1.0
    int32_t channelOrder = 0;
    float pixelAspect = 1.0f;
    int32_t texture = 0;  // a GL rectangle texture holding the image instead of pixels; 0 = none
    float rangeMin = -1000.0f;
    float rangeMax = 1000.0f;
    void* reserved1 = nullptr;
    int32_t reserved2 = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(BufferDesc) == 72, "BufferDesc is 72 bytes in 64-bit code");

// Bytes per pixel of a format code; codes outside 0..17 count as 4.
constexpr int BytesPerPixel(int format) {
    constexpr int8_t kBytes[18] = {3, 4, 4, 4, 6, 8, 8, 6, 8, 8, 12, 16, 16, 1, 2, 2, 4, 16};
    return format >= 0 && format < 18 ? kBytes[format] : 4;
}
