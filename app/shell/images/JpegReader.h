#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ImageBuffer;

// Decodes a JPEG held in memory or in a file into an ImageBuffer (opaque 32-bit pixels). Colour,
// greyscale, CMYK and YCCK files all arrive as RGB. A file the library rejects, or that is cut short,
// is reported as a failure, never as an image.
class JpegReader {
public:
    // Asked with the header's size before any pixel memory is taken; false refuses the picture.
    using SizeCheck = std::function<bool(uint32_t width, uint32_t height)>;

    JpegReader();
    virtual ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // The whole file into target (sized to the picture); false when it cannot be read or decoded. Only
    // a regular file is opened, and no more of it is read than a valid file of its picture's size can
    // hold.
    virtual bool ReadFile(const std::string& path, ImageBuffer& target);
    // The bytes into target at (x, y); a target of size 0 is sized to the picture, one with a size
    // keeps it and gets what falls inside. A table, when given, maps every colour byte. False on failure.
    virtual bool ReadMemory(const uint8_t* bytes, size_t count, ImageBuffer& target, int x, int y,
                            const uint8_t* table = nullptr);
    virtual void SetSize(int width, int height);
    // One decoded row of packed RGB, source pixel 0 at column first, into columns [first, end) of row y.
    virtual void PutRgbRow(const uint8_t* row, int first, int end, int y);

    void SetSizeCheck(SizeCheck check) { sizeCheck_ = std::move(check); }
    // Why the last read failed (empty after a success); the library's own wording where it had one.
    const std::string& LastError() const { return lastError_; }
    // True when the last failure was the size check's refusal; the header's size is kept for the message.
    bool RefusedForSize() const { return refusedForSize_; }
    // The system's error code when the last ReadFile could not open its file (FileIO::kNotAFile for
    // a name that is no regular file), else 0.
    int OpenError() const { return openError_; }
    uint32_t HeaderWidth() const { return headerWidth_; }
    uint32_t HeaderHeight() const { return headerHeight_; }

    // The library's objects and the jump buffer its error exit returns through.
    struct Codec;

private:
    bool Decode(const uint8_t* bytes, size_t count, int width, int height, int x, int y);
    bool DecodeRows(const uint8_t* bytes, size_t count, int width, int height, int x, int y);
    bool Fail(const char* reason);

    std::unique_ptr<Codec> codec_;
    ImageBuffer* target_ = nullptr;
    const uint8_t* table_ = nullptr;
    SizeCheck sizeCheck_;
    std::string lastError_;
    bool refusedForSize_ = false;
    int openError_ = 0;
    uint32_t headerWidth_ = 0, headerHeight_ = 0;
};
