#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ImageBuffer;

// Decodes a JPEG held in memory or in a file into an ImageBuffer (opaque 32-bit pixels). A file
// the library rejects, or that is cut short, is reported as a failure, never as an image.
class JpegReader {
public:
    JpegReader();
    virtual ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // The whole file into target (sized to the picture); false when it cannot be read or decoded.
    virtual bool ReadFile(const std::string& path, ImageBuffer& target);
    // The bytes into target at (x, y); a target of size 0 is sized to the picture. False on failure.
    virtual bool ReadMemory(const uint8_t* bytes, size_t count, ImageBuffer& target, int x, int y);
    virtual void SetSize(int width, int height);
    // One decoded row of packed RGB (or grey when components is 1) into target columns [first, end) of row y.
    virtual void PutRgbRow(const uint8_t* row, int components, int first, int end, int y);

    // The library's objects and the jump buffer its error exit returns through.
    struct Codec;

private:
    bool Decode(const uint8_t* bytes, size_t count, int width, int height, int x, int y);
    bool DecodeRows(const uint8_t* bytes, size_t count, int width, int height, int x, int y);

    std::unique_ptr<Codec> codec_;
    ImageBuffer* target_ = nullptr;
};
