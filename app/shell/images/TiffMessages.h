#pragma once
#include <string>

typedef struct tiff TIFF;
typedef struct TIFFOpenOptions TIFFOpenOptions;

// Opens TIFF files so that libtiff's errors and warnings land here, in the order they came, instead
// of on the error stream; no handler of the process is changed.
class TiffMessages {
public:
    TiffMessages();
    ~TiffMessages();
    TiffMessages(const TiffMessages&) = delete;
    TiffMessages& operator=(const TiffMessages&) = delete;

    // Takes over handle (closed by TIFFClose, left open when the open fails); name is used in
    // messages only. Files are opened by the caller, so only regular ones reach libtiff.
    TIFF* OpenHandle(int handle, const std::string& name, const char* mode);

    // Every message so far, one per line.
    const std::string& Text() const { return text_; }
    void Add(const std::string& line);
    // How many of them were libtiff's errors (not warnings): a file it found damaged.
    int Errors() const { return errors_; }
    void AddError(const std::string& line);

private:
    TIFFOpenOptions* options_;
    std::string text_;
    int errors_ = 0;
};
