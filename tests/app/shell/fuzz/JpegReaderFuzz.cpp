// Feeds one byte string to the JPEG reader, from memory and as a file. Besides not crashing, a read
// that succeeds gives a picture of the header's size, and both ways agree on every pixel.
#include <cstdint>
#include <cstdlib>

#include "ImageFuzzFile.h"
#include "app/shell/images/JpegReader.h"
#include "ui/toolkit/ImageBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    JpegReader reader;
    reader.SetSizeCheck(ImageFuzz::SmallEnough);
    ImageBuffer fromMemory, fromFile;
    const bool memoryRead = reader.ReadMemory(data, size, fromMemory, 0, 0);
    if (memoryRead && (fromMemory.Width() != static_cast<int>(reader.HeaderWidth()) ||
                       fromMemory.Height() != static_cast<int>(reader.HeaderHeight())))
        std::abort();
    const bool fileRead = reader.ReadFile(ImageFuzz::AsFile(data, size), fromFile);
    if (fileRead != memoryRead) std::abort();
    if (!fileRead) return 0;
    if (fromFile.Width() != fromMemory.Width() || fromFile.Height() != fromMemory.Height()) std::abort();
    for (int y = 0; y < fromFile.Height(); ++y)
        for (int x = 0; x < fromFile.Width(); ++x)
            if (fromFile.PixelAt(x, y) != fromMemory.PixelAt(x, y)) std::abort();
    return 0;
}
