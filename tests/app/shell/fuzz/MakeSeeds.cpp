// Writes the fuzzers' seeds: a small crop of a photograph in every JPEG layout and TIFF variant the
// readers support. Run once by hand (image_fuzz_seeds <photo.ppm> <jpeg folder> <tiff folder>); the
// seeds are kept in the repository.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/ImageFileFixtures.h"

using namespace TestSupport;

namespace {

// Pixel lookup for the loaded photo. At returns the stored RGB with an alpha that drops by 4 per
// column, so across the 20-column crop alpha runs from 255 at x = 0 down to 179 at x = 19. It
// expects x < width and y < height, which main ensures by asking only for the crop.
struct Photo {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Rgba At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2], static_cast<uint8_t>(255 - x * 4)};
    }
};

// Reads a binary PPM: four whitespace-separated tokens (magic, width, height, maximum value), then
// width x height x 3 raster bytes. Only P6 with a maximum of 255 is accepted, and the result is
// false if the stream ends before the raster is complete.
bool ReadPpm(const std::string& path, Photo& photo) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> photo.width >> photo.height >> maxValue;
    // Consumes the single whitespace byte after the maximum value; without it that byte would be
    // read as the first red sample.
    in.get();
    if (magic != "P6" || maxValue != 255 || photo.width <= 0 || photo.height <= 0) return false;
    photo.rgb.resize(static_cast<size_t>(photo.width) * photo.height * 3);
    in.read(reinterpret_cast<char*>(photo.rgb.data()), static_cast<std::streamsize>(photo.rgb.size()));
    return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
    Photo photo;
    // A wrong argument count, an unreadable photo or a photo smaller than the crop prints the
    // usage line and exits with status 1.
    if (argc != 4 || !ReadPpm(argv[1], photo) || photo.width < 20 || photo.height < 18) {
        std::fprintf(stderr, "usage: image_fuzz_seeds <photo.ppm, at least 20 x 18> <jpeg folder> <tiff folder>\n");
        return 1;
    }
    // 20 = 8 + 8 + 4 and 18 = 16 + 2, so the last blocks and tiles in each direction are only
    // partly filled.
    constexpr int kW = 20, kH = 18;  // not a multiple of the 8 x 8 blocks or the 16 x 16 tiles
    const PixelFn crop = [&](int x, int y) { return photo.At(x, y); };
    const std::string jpegs = argv[2], tiffs = argv[3];
    const struct {
        JpegLayout layout;
        const char* name;
    } jpegCases[] = {{JpegLayout::kBaseline, "baseline"}, {JpegLayout::kProgressive, "progressive"},
                     {JpegLayout::kRestarts, "restarts"}, {JpegLayout::kGrey, "grey"},
                     {JpegLayout::kCmyk, "cmyk"}, {JpegLayout::kYcck, "ycck"},
                     {JpegLayout::kArithmetic, "arithmetic"}, {JpegLayout::kArithmeticProgressive, "arithmetic-progressive"}};
    // Each layout is written once at quality 75 and named after its case.
    for (const auto& c : jpegCases) WriteBytes(jpegs + "/" + c.name + ".jpg", MakeJpeg(kW, kH, c.layout, crop, 75));
    const struct {
        TiffLayout layout;
        const char* name;
    } tiffCases[] = {
        {{}, "rgb8"},
        {{COMPRESSION_LZW}, "lzw"},
        {{COMPRESSION_ADOBE_DEFLATE}, "deflate"},
        {{COMPRESSION_PACKBITS}, "packbits"},
        {{COMPRESSION_NONE, 16}, "rgb16"},
        {{COMPRESSION_LZW, 16, PHOTOMETRIC_MINISBLACK}, "grey16"},
        {{COMPRESSION_NONE, 8, PHOTOMETRIC_MINISBLACK}, "grey8"},
        {{COMPRESSION_PACKBITS, 8, PHOTOMETRIC_PALETTE}, "palette"},
        {{COMPRESSION_NONE, 8, PHOTOMETRIC_RGB, true}, "alpha"},
        {{COMPRESSION_ADOBE_DEFLATE, 16, PHOTOMETRIC_RGB, true, true}, "tiled16-alpha"},
        {{COMPRESSION_LZW, 8, PHOTOMETRIC_RGB, false, true}, "tiled"},
        {{COMPRESSION_NONE, 8, PHOTOMETRIC_RGB, false, false, true}, "bottom-first"},
    };
    // In the cases with alpha, each colour channel is clamped to the pixel's alpha: at x = 19 the
    // alpha is 179, so a red of 200 is stored as 179.
    for (const auto& c : tiffCases) {
        const PixelFn pixel = [&](int x, int y) {
            Rgba p = photo.At(x, y);
            if (c.layout.alpha) p.r = std::min(p.r, p.a), p.g = std::min(p.g, p.a), p.b = std::min(p.b, p.a);
            return p;
        };
        // A TIFF that cannot be written ends the run with status 1, and the seeds already written
        // stay in place.
        if (!MakeTiff(tiffs + "/" + c.name + ".tif", kW, kH, c.layout, pixel)) return 1;
    }
    return 0;
}
