#pragma once
// A host's source and destination frames of one format for the engine benchmarks: the source filled
// with varied values (0..1 for floats), the destination left for the render.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/imaging/BufferDesc.h"
#include "platform/imaging/ImageAlloc.h"

struct HostFrames {
    std::vector<uint8_t> src, dst;
    // With largePages, the destination instead: on 2 MB pages where the system gives them, as the
    // engine's own images are.
    std::unique_ptr<void, void (*)(void*)> largeDst{nullptr, Imaging::FreeImage};
    BufferDesc s, d;
    HostFrames(int32_t format, int width, int height, bool largePages = false) {
        const size_t bytes = static_cast<size_t>(width) * height * BytesPerPixel(format);
        src.resize(bytes);
        dst.resize(bytes);
        for (size_t i = 0; i < bytes; ++i) src[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        if (format == kFormatRGBAFloat) {
            auto* f = reinterpret_cast<float*>(src.data());
            for (size_t i = 0; i < bytes / 4; ++i) f[i] = static_cast<float>(i % 1021) / 1020.0f;
        }
        s.format = d.format = format;
        s.pixels = src.data();
        d.pixels = dst.data();
        if (largePages) {
            largeDst.reset(Imaging::AllocBytes(bytes));
            std::vector<uint8_t>().swap(dst);
            d.pixels = largeDst.get();
        }
        s.width = d.width = s.stride = d.stride = width;
        s.height = d.height = height;
    }
};
