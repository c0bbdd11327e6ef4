/*
 * Maps a path's extension to a JPEG or TIFF format code and reads such files into an ImageBuffer.
 * ImageFileFormat chooses the reader. ReadImageFile runs that reader, copies the header size and
 * the decoder's messages into ImageReadInfo, and then sorts the outcome into an ImageReadResult.
 * OpenFault turns the reader's open error into a fault the user can read. ImageSaveFormat uses the
 * same extension test and falls back on a hint only when the name has no dot.
 */
#include "app/shell/images/ImageFiles.h"

#include "app/shell/images/JpegReader.h"
#include "app/shell/images/TiffReader.h"
#include "platform/fs/FileIO.h"
#include "ui/toolkit/ImageBuffer.h"

#include <cerrno>
#include <cstring>

namespace {

ImageFault OpenFault(int error) {
    // An open error of 0 means the file opened but could not be decoded.
    if (error == 0) return ImageFault::kDamaged;
    if (error == ENOENT || error == ENOTDIR) return ImageFault::kMissing;
    return error == FileIO::kNotAFile ? ImageFault::kNotAFile : ImageFault::kCannotOpen;
}

}  // namespace

uint32_t ImageFileFormat(const std::string& path) {
    const size_t n = path.size();
    // The length must be at least six: "a.jpg" (length 5) gets 0.
    if (n <= 5) return 0;
    std::string extension;
    // For "x/pic.jpeg" (n = 10), path[6] is 'j' and path[5] is '.', so the extension is "jpeg".
    if (path[n - 4] == '.') extension = path.substr(n - 3);
    else if (path[n - 5] == '.') extension = path.substr(n - 4);
    if (extension == "jpg" || extension == "JPG" || extension == "jpeg" || extension == "JPEG") return kJpegImage;
    if (extension == "tif" || extension == "TIF" || extension == "tiff" || extension == "TIFF") return kTiffImage;
    return 0;
}

uint32_t ImageSaveFormat(const std::string& path, uint32_t hint) {
    if (const uint32_t format = ImageFileFormat(path)) return format;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only a name with no dot at all falls back on the hint: "out.png" gives 0, and "out" with
    // hint 'JPG ' gives kJpegImage; a path ending in '/' has an empty name and gives 0.
    if (name.empty() || name.find('.') != std::string::npos) return 0;
    if (hint == kJpegImage || hint == 'JPG ') return kJpegImage;
    if (hint == kTiffImage || hint == 'TIF ') return kTiffImage;
    return 0;
}

ImageReadResult ReadImageFile(const std::string& path, ImageBuffer& target,
                              const std::function<bool(uint32_t, uint32_t)>& sizeCheck, ImageReadInfo& info) {
    info = {};
    info.format = ImageFileFormat(path);
    // The buffer is freed before reading, so no earlier picture survives a failed read.
    target.Free();
    bool read = false, refused = false, noPixels = false;
    int openError = 0;
    if (info.format == kJpegImage) {
        JpegReader reader;
        reader.SetSizeCheck(sizeCheck);
        read = reader.ReadFile(path, target);
        refused = reader.RefusedForSize();
        openError = reader.OpenError();
        info.width = reader.HeaderWidth();
        info.height = reader.HeaderHeight();
        info.detail = reader.LastError();
    } else if (info.format == kTiffImage) {
        TiffReadReport report;
        read = ReadTiffImage(path, target, false, sizeCheck, &report);
        refused = report.refusedForSize;
        noPixels = report.noPixels;
        openError = report.openError;
        info.width = report.width;
        info.height = report.height;
        info.detail = report.messages;
    } else {
        return ImageReadResult::kUnsupportedType;
    }
    if (!read) {
        target.Free();
        // Size refusal is checked first, so the header size that was refused stays in info.
        if (refused) return ImageReadResult::kTooLarge;
        // A file with no pixels keeps fault kNone; other failures get a fault from the open error.
        if (!noPixels) info.fault = OpenFault(openError);
        // An open error replaces the decoder's detail with the system's text for that error.
        if (openError != 0) info.detail = openError == FileIO::kNotAFile ? "not a regular file" : std::strerror(openError);
        return noPixels ? ImageReadResult::kNoPixels : ImageReadResult::kReadFailed;
    }
    // A read that succeeds but leaves the buffer empty still counts as kNoPixels.
    return target.IsEmpty() ? ImageReadResult::kNoPixels : ImageReadResult::kLoaded;
}
