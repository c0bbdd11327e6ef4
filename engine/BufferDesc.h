#pragma once
#include <cstddef>
#include <cstdint>

// One image in the caller's memory (or an OpenGL texture), as it crosses the engine's exports and
// the frame block. The field order, widths and defaults are a contract with separately built hosts.
struct BufferDesc {
    int32_t format = 1;
    void* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // in pixels
    float gain = 1.0f;
    int32_t channelOrder = 0;
    float pixelAspect = 1.0f;
    int32_t texture = 0;
    float rangeMin = -1000.0f;
    float rangeMax = 1000.0f;
    void* reserved1 = nullptr;
    int32_t reserved2 = 0;
};

static_assert(sizeof(void*) != 8 || sizeof(BufferDesc) == 72);
static_assert(sizeof(void*) != 8 || offsetof(BufferDesc, reserved1) == 56);
