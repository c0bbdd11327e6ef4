#pragma once
// A look that changes every pixel on the processor, built in a Pipeline and written by the look-file
// code, and frames to render it onto.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/imaging/BufferDesc.h"
#include "lookfiles/PresetFile.h"

namespace EngineTest {

constexpr uint32_t kFullLook = 29;  // tools and the input, output and preview tools

// dens offset and stops; the rest of the chain (gamma in, gamma out, exposure) stays fixed.
inline void BuildLook(Pipeline& pipeline, double densityOffset = 0.1, double densityStops = 0.5, double strength = 0.75) {
    CriticalSectionLock lock(pipeline.renderLock);
    pipeline.ClearTools();
    const auto add = [&](ToolId id, std::initializer_list<double> values) {
        Pipeline::ToolBase* tool = CreateTool(id);
        int i = 0;
        for (double v : values) tool->values[static_cast<size_t>(i++)] = v;
        pipeline.AppendTool(tool);
    };
    add('inga', {2.2, 0.0});
    add('dens', {densityOffset, densityStops});
    add('expo', {});
    add('ouga', {1.8, 0.0});
    pipeline.lookStrength = strength;
}

// The Pipeline's look as session bytes, as the look-file code writes them.
inline std::vector<uint8_t> SaveLook(uint32_t mask = kFullLook, const LookPreset::PresetFile::Image* icon = nullptr) {
    LookPreset::PresetFile file;
    const int32_t size = file.SaveSize(mask, icon, nullptr, nullptr, nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.Save(XFileSpec(bytes.data(), static_cast<uint32_t>(size)), mask, icon, nullptr, nullptr, nullptr, 0))
        bytes.clear();
    return bytes;
}

// Offset of the chunk with this id (the nth of them), or 0.
inline size_t FindChunk(const std::vector<uint8_t>& bytes, uint32_t id, int nth = 0) {
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t got = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        const uint32_t length = uint32_t{bytes[at + 4]} << 24 | uint32_t{bytes[at + 5]} << 16 | uint32_t{bytes[at + 6]} << 8 | bytes[at + 7];
        if (got == id && nth-- == 0) return at;
        at += 8 + length;
    }
    return 0;
}

// A 37 x 23 frame with 3 pixels of padding per row, values covering 0..1 (and beyond for floats).
struct Frame {
    static constexpr int kWidth = 37, kHeight = 23, kStride = 40;
    int32_t format;
    std::vector<uint8_t> bytes;

    explicit Frame(int32_t f, uint8_t fill = 0xA5) : format(f), bytes(static_cast<size_t>(kStride) * kHeight * 16, fill) {}

    BufferDesc Desc() {
        BufferDesc d;
        d.format = format;
        d.pixels = bytes.data();
        d.width = kWidth;
        d.height = kHeight;
        d.stride = kStride;
        return d;
    }

    // A ramp in every sample, different per channel, whatever the sample type.
    void FillRamp() {
        const BufferDesc d = Desc();
        const int bpp = BytesPerPixel(format), sampleBytes = SampleBytes(format), samples = bpp / sampleBytes;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < samples; ++c) {
                    const double v = std::fmod(0.05 + 0.013 * x + 0.029 * y + 0.21 * c, 1.0);
                    uint8_t* p = d.Row(y) + x * bpp + c * sampleBytes;
                    if (sampleBytes == 1) *p = static_cast<uint8_t>(v * 255.0);
                    else if (sampleBytes == 2) {
                        const uint16_t s = static_cast<uint16_t>(v * 65535.0);
                        std::memcpy(p, &s, 2);
                    } else {
                        const float f = static_cast<float>(v * 1.2);
                        std::memcpy(p, &f, 4);
                    }
                }
    }
};

}  // namespace EngineTest
