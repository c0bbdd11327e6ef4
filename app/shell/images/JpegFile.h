#pragma once
#include <memory>
#include <string>

// Encodes 8-bit RGB rows to a baseline JPEG file; the rows come as float RGBA pixels from
// RowAddress, which a derived class supplies. The file appears under its name only when complete.
class JpegFile {
public:
    JpegFile();
    virtual ~JpegFile();
    JpegFile(const JpegFile&) = delete;
    JpegFile& operator=(const JpegFile&) = delete;

    // Writes width x height pixels at quality 0..100; false (target untouched) on any failure.
    bool Write(const std::string& path, int quality, int width, int height);
    const std::string& LastError() const { return lastError_; }
    // The system's error code of the last failure, 0 when it was none of the system's.
    int LastErrorCode() const { return lastErrorCode_; }

    // The library's objects and the jump buffer its error exit returns through.
    struct Codec;

protected:
    // Row y: width pixels of four floats R, G, B, A.
    virtual const float* RowAddress(int y) const = 0;

private:
    bool Encode(class ReplacementFile& file, int quality, int width, int height);
    bool EncodeRows(int quality, int width, int height);

    std::unique_ptr<Codec> codec_;
    std::string lastError_;
    int lastErrorCode_ = 0;
};
