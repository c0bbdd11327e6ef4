#pragma once
#include <cstddef>
#include <cstdint>

#include "core/imaging/BufferDesc.h"

// The host's record of a tiled render: the engine reads it and writes only the state word.
struct TiledRenderContext {
    // State bits the engine keeps in the record between phases; a host starts a frame with 0.
    static constexpr uint32_t kSetUpDone = 1u << 2;
    static constexpr uint32_t kTiledPassDone = 1u << 3;

    int32_t tileWidth;
    int32_t tileHeight;
    int32_t tileColumn;
    int32_t tileRow;
    int32_t fullWidth;
    int32_t fullHeight;
    int32_t tileX;
    int32_t tileY;
    uint8_t reserved32[8];
    BufferDesc source;
    uint8_t reserved112[8];
    int32_t outputLeft;
    int32_t outputTop;
    int32_t outputRight;   // exclusive
    int32_t outputBottom;  // exclusive
    BufferDesc destination;
    const void* look;
    uint32_t lookBytes;
    uint32_t renderFlags;
    int32_t frameNumber;
    uint32_t state;
    uint8_t reserved232[8];
    void (*progress)(double fraction);
};

static_assert(sizeof(void*) != 8 || offsetof(TiledRenderContext, source) == 40);
static_assert(sizeof(void*) != 8 || offsetof(TiledRenderContext, outputLeft) == 120);
static_assert(sizeof(void*) != 8 || offsetof(TiledRenderContext, destination) == 136);
static_assert(sizeof(void*) != 8 || offsetof(TiledRenderContext, look) == 208);
static_assert(sizeof(void*) != 8 || offsetof(TiledRenderContext, state) == 228);
static_assert(sizeof(void*) != 8 || offsetof(TiledRenderContext, progress) == 240);
