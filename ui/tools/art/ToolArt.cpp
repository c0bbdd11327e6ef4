/*
 * Decodes the tool face pictures from ToolArtData the first time each accessor is called and keeps
 * them in function-local statics for the rest of the run. Run-length data goes through Expand. The
 * fixed masks wrap the data arrays directly, and the lamp sprite is copied into an ImageBuffer.
 */
#include "ui/tools/art/ToolArt.h"

#include <array>
#include <vector>

#include "ui/tools/art/ToolArtData.h"
#include "ui/toolkit/ImageBuffer.h"

namespace ToolArt {
namespace {

// Expands runs of (count, c0 .. cN-1) into exactly 'size' bytes; the data is ours, but a short or
// long stream still never writes outside the result.
std::vector<uint8_t> Expand(const ToolArtData::Runs& runs, size_t channels, size_t size) {
    std::vector<uint8_t> out;
    out.reserve(size);
    // Each run is a count byte followed by channels value bytes, and the loop stops once a whole
    // run no longer fits; with 3 channels, bytes 5,10,20,30 add five pixels of (10,20,30).
    for (size_t i = 0; i + channels < runs.size; i += channels + 1)
        for (int k = 0; k < runs.bytes[i] && out.size() < size; ++k)
            out.insert(out.end(), runs.bytes + i + 1, runs.bytes + i + 1 + channels);
    // Pads a short stream with zeros and trims bytes the last insert pushed past size.
    out.resize(size, 0);
    return out;
}

}  // namespace

const uint8_t* IconBits(Icon icon) {
    static const std::array<std::vector<uint8_t>, static_cast<size_t>(Icon::kCount)> icons = [] {
        std::array<std::vector<uint8_t>, static_cast<size_t>(Icon::kCount)> all;
        for (size_t i = 0; i < all.size(); ++i) all[i] = Expand(ToolArtData::kIconRuns[i], 3, kIconBytes);
        return all;
    }();
    const auto index = static_cast<size_t>(icon);
    // An out-of-range icon such as kCount gives null.
    return index < icons.size() ? icons[index].data() : nullptr;
}

const Int8PixelARGB* CorrectorSecondImage() {
    static const std::vector<Int8PixelARGB> image = [] {
        const std::vector<uint8_t> rgb = Expand(ToolArtData::kCorrectorSecond, 3, kIconBytes);
        std::vector<Int8PixelARGB> pixels(kIconSize * kIconSize);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i].argb = 0xFF000000u | uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
        return pixels;
    }();
    return image.data();
}

const AlphaMask& ExposureStrip() {
    // One coverage byte per pixel for 65 stacked 80 x 80 frames.
    static const std::vector<uint8_t> strip = Expand(ToolArtData::kExposureStrip, 1, size_t{kIconSize} * kIconSize * 65);
    static const AlphaMask mask{kIconSize, kIconSize * 65, kIconSize, strip.data()};
    return mask;
}

const AlphaMask& BypassSignMask() {
    static const AlphaMask mask{50, 50, 50, ToolArtData::kBypassSign};
    return mask;
}

const AlphaMask& CustomWordMask() {
    static const AlphaMask mask{24, 9, 24, ToolArtData::kCustomWord};
    return mask;
}

const ImageBuffer& ToolLampSprite() {
    static const ImageBuffer sprite = [] {
        ImageBuffer image;
        image.Allocate(36, 6, false);
        image.SetPixels(ToolArtData::kLampSprite, false, 36, 6, 0, 0);
        return image;
    }();
    return sprite;
}

}  // namespace ToolArt
