/*
 * Loads a named photograph from RZ_PHOTO_DIR as float RGBA. It returns an AssertionResult so that
 * a test can assert on the load and see the file's name when it fails.
 */
#pragma once
// Crops of real photographs (binary PPM, 8 bits a channel) as float RGBA in 0..1, alpha 1.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/tools/GenericWorld.h"

namespace Photographs {

inline const char* const kNames[] = {"rocket_crop.ppm", "retina_crop.ppm"};

inline ::testing::AssertionResult Load(const std::string& name, FloatBufferRGBA& image) {
    std::ifstream in(std::string(RZ_PHOTO_DIR) + "/" + name, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    // This consumes the single whitespace byte after the maximum value, so the read below starts
    // at the first pixel byte.
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || w <= 0 || h <= 0)
        return ::testing::AssertionFailure() << "not a photograph: " << name;
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than w * h * 3 pixel bytes fails here.
    if (!in || !image.AllocatePixels(w, h, false)) return ::testing::AssertionFailure() << "cannot read " << name;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &bytes[(static_cast<size_t>(y) * w + x) * 3];
            image.Row(y)[x] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
        }
    return ::testing::AssertionSuccess();
}

}  // namespace Photographs
