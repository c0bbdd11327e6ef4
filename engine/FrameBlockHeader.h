#pragma once
#include <cstddef>
#include <cstdint>

// The head of the frame block the engine hands the editor for one modal session: eight
// little-endian 32-bit integers, then imageBytes of pixels (rows in the frame's own order and
// spacing), then sessionBytes of look stream. The block is exactly 32 + imageBytes + sessionBytes.
struct FrameBlockHeader {
    static constexpr const char* kName = "VA5VarodEvid";

    int32_t format;
    int32_t width;
    int32_t height;
    int32_t stride;          // in pixels
    int32_t imageBytes;      // stride x height x bytes per pixel
    int32_t sessionBytes;    // 0 when no look
    int32_t pixelAspect16;   // aspect x 65536, truncated; 0: the editor keeps its own
    int32_t gain16;          // gain x 65536, truncated
};

static_assert(sizeof(FrameBlockHeader) == 32);
static_assert(offsetof(FrameBlockHeader, sessionBytes) == 20);
static_assert(offsetof(FrameBlockHeader, gain16) == 28);
