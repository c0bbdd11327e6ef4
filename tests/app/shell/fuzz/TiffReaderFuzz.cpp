// Feeds one byte string to the TIFF reader as a file. Besides not crashing, a read that succeeds
// gives a picture of the header's size, and a failure leaves the target empty.
#include <cstdint>
#include <cstdlib>

#include "ImageFuzzFile.h"
#include "app/shell/images/TiffReader.h"
#include "ui/toolkit/ImageBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    ImageBuffer image;
    TiffReadReport report;
    const bool read = ReadTiffImage(ImageFuzz::AsFile(data, size), image, true, ImageFuzz::SmallEnough, &report);
    if (read && (image.Width() != static_cast<int>(report.width) || image.Height() != static_cast<int>(report.height)))
        std::abort();
    if (!read && !image.IsEmpty()) std::abort();
    return 0;
}
