#pragma once
#include "core/tools/GenericWorld.h"

#include <string>

// Sample kinds of WriteTiffImage: 16-bit and 32-bit float; any other value writes 8-bit samples.
enum TiffSampleKind { kTiff8Bit = 0, kTiff16Bit = 1, kTiffFloat = 2 };

// Writes the R, G and B of a float RGBA image as an uncompressed RGB TIFF, top row first. The file
// appears under its name only when complete; false (target untouched) on any failure, with libtiff's
// messages in errors and the system's error code (0 when it was none of the system's) in systemError
// when given.
bool WriteTiffImage(const std::string& path, const FloatBufferRGBA& source, int kind, std::string* errors = nullptr,
                    int* systemError = nullptr);
