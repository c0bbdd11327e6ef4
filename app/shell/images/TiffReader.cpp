#include "app/shell/images/TiffReader.h"

#include "app/shell/images/TiffMessages.h"
#include "ui/toolkit/ImageBuffer.h"

#include <memory>
#include <new>

#include <tiffio.h>

namespace {

struct TiffCloser {
    void operator()(TIFF* file) const { TIFFClose(file); }
};

}  // namespace

bool ReadTiffImage(const std::string& path, ImageBuffer& target, bool keepAlpha,
                   const std::function<bool(uint32_t, uint32_t)>& sizeCheck, TiffReadReport* report) {
    TiffReadReport local;
    TiffReadReport& out = report ? *report : local;
    out = {};
    TiffMessages messages;
    bool result = false;
    [&] {
        std::unique_ptr<TIFF, TiffCloser> file(messages.Open(path, "r"));
        if (!file) return;
        uint32_t width = 0, height = 0;
        TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height);
        out.width = width;
        out.height = height;
        if (width == 0 || height == 0) {
            out.noPixels = true;
            messages.Add("the picture has no pixels");
            return;
        }
        // In 64 bits and before the raster: the target's pixels must fit its 32-bit byte count.
        const uint64_t pixels = static_cast<uint64_t>(width) * height;
        if (pixels * 4u > 0x7FFFFFFFu || (sizeCheck && !sizeCheck(width, height))) {
            out.refusedForSize = true;
            messages.Add("the picture is too large");
            return;
        }
        std::unique_ptr<uint32_t[]> raster(new (std::nothrow) uint32_t[pixels]);
        if (!raster) {
            messages.Add("there is not enough memory for the picture");
            return;
        }
        // Top row first, whatever row order the file keeps.
        if (!TIFFReadRGBAImageOriented(file.get(), width, height, raster.get(), ORIENTATION_TOPLEFT, 0)) return;
        try {
            target.Allocate(static_cast<int>(width), static_cast<int>(height), false);
        } catch (...) {
            messages.Add("there is not enough memory for the picture");
            return;
        }
        const uint32_t* word = raster.get();
        for (uint32_t y = 0; y < height; ++y) {
            uint32_t* row = target.Row(static_cast<int>(y));
            for (uint32_t x = 0; x < width; ++x, ++word) {
                const uint32_t alpha = keepAlpha ? TIFFGetA(*word) : 255u;
                row[x] = (alpha << 24) | (TIFFGetR(*word) << 16) | (TIFFGetG(*word) << 8) | TIFFGetB(*word);
            }
        }
        result = true;
    }();
    out.messages = messages.Text();
    return result;
}
