#include "app/shell/images/TiffReader.h"

#include "app/shell/images/TiffMessages.h"
#include "platform/fs/FileIO.h"
#include "ui/toolkit/ImageBuffer.h"

#include <cstring>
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
        // Only a regular file, opened without waiting on whatever else has the name.
        FileIO::Handle handle = FileIO::kNoHandle;
        out.openError = FileIO::OpenForReading(path.c_str(), handle);
        if (out.openError != 0) {
            messages.AddError(out.openError == FileIO::kNotAFile ? "the name is not that of a regular file"
                                                                : std::string("cannot open: ") + std::strerror(out.openError));
            return;
        }
        std::unique_ptr<TIFF, TiffCloser> file(messages.OpenHandle(handle, path, "r"));
        if (!file) {
            (void)FileIO::Close(handle);  // a failed open leaves the handle to the caller
            out.damaged = true;
            return;
        }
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
        // Top row first, whatever row order the file keeps. Stopped at the first damaged strip or tile;
        // an error libtiff reported on the way, even one it read past, refuses the picture too.
        if (!TIFFReadRGBAImageOriented(file.get(), width, height, raster.get(), ORIENTATION_TOPLEFT, 1) ||
            messages.Errors() > 0) {
            out.damaged = true;
            return;
        }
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
