#pragma once
#include <cstdint>
#include <functional>
#include <string>

class ImageBuffer;

// What a TIFF read reports besides its result.
struct TiffReadReport {
    std::string messages;         // libtiff's errors and warnings, one per line
    bool refusedForSize = false;  // the size check turned the header down
    bool noPixels = false;        // the file opened and declares a width or height of 0
    bool damaged = false;         // libtiff found the file damaged, cut short or of a kind it cannot read
    int openError = 0;            // why the file could not be opened (FileIO::kNotAFile: no regular file)
    uint32_t width = 0, height = 0;
};

// Reads any TIFF that libtiff can turn into an RGBA raster into target, top row first. keepAlpha
// keeps the file's alpha in the A bytes, otherwise every A byte is 255. sizeCheck, when given, is
// asked with the header's size before any pixel memory is taken. False (target untouched) on failure,
// and for every file libtiff reports an error in. Only a regular file is opened.
bool ReadTiffImage(const std::string& path, ImageBuffer& target, bool keepAlpha = true,
                   const std::function<bool(uint32_t width, uint32_t height)>& sizeCheck = {},
                   TiffReadReport* report = nullptr);
