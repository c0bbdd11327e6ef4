#pragma once
#include <cstdint>
#include <functional>
#include <string>

class ImageBuffer;

// Format codes of the image files the editor reads and writes.
inline constexpr uint32_t kJpegImage = 'JPEG';
inline constexpr uint32_t kTiffImage = 'TIFF';

// The format the path's extension names: the last three characters after a '.' at n-4, else the
// last four after a '.' at n-5, for paths longer than five characters; exactly jpg, JPG, jpeg or JPEG
// is JPEG, tif, TIF, tiff or TIFF is TIFF (Jpg or Tiff are neither). 0 when it names none.
uint32_t ImageFileFormat(const std::string& path);

// The format a save writes: the extension's; with no extension at all in the file name, the hint's
// ('JPEG' or 'JPG ', 'TIFF' or 'TIF '). 0 when the name asks for a format the editor cannot write
// (out.png), so that no file ever holds bytes of another format than its name says.
uint32_t ImageSaveFormat(const std::string& path, uint32_t hint);

enum class ImageReadResult { kLoaded, kUnsupportedType, kReadFailed, kNoPixels, kTooLarge };

// Why a read failed, for a short reason in the user's words.
enum class ImageFault { kNone, kMissing, kNotAFile, kCannotOpen, kDamaged };

struct ImageReadInfo {
    uint32_t format = 0;             // what the read began to read, 0 for an unsupported type
    uint32_t width = 0, height = 0;  // the header's size, kept when it was refused
    ImageFault fault = ImageFault::kNone;
    std::string detail;              // the decoder's own reason for a failure, for the log
};

// Reads a JPEG or TIFF file into target as opaque pixels, top row first; sizeCheck is asked with the
// header's size before any pixel memory is taken. target is left empty on every failure.
ImageReadResult ReadImageFile(const std::string& path, ImageBuffer& target,
                              const std::function<bool(uint32_t width, uint32_t height)>& sizeCheck,
                              ImageReadInfo& info);
