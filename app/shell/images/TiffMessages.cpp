#include "app/shell/images/TiffMessages.h"

#include <cstdarg>
#include <cstdio>

#include <tiffio.h>

namespace {

std::string Line(const char* module, const char* format, va_list args) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    return module && *module ? std::string(module) + ": " + line : std::string(line);
}

// Both return 1, handled: the process-wide handler (the error stream) is not called.
int CollectError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    static_cast<TiffMessages*>(user)->AddError(Line(module, format, args));
    return 1;
}

int CollectWarning(TIFF*, void* user, const char* module, const char* format, va_list args) {
    static_cast<TiffMessages*>(user)->Add(Line(module, format, args));
    return 1;
}

// No single block libtiff takes for a strip or a tile may exceed this; a forged header asking for
// more is refused before anything is allocated.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{1} << 30;

}  // namespace

TiffMessages::TiffMessages() : options_(TIFFOpenOptionsAlloc()) {
    TIFFOpenOptionsSetErrorHandlerExtR(options_, CollectError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options_, CollectWarning, this);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options_, kMaxSingleAllocation);
}

TiffMessages::~TiffMessages() { TIFFOpenOptionsFree(options_); }

TIFF* TiffMessages::OpenHandle(int handle, const std::string& name, const char* mode) {
    return TIFFFdOpenExt(handle, name.c_str(), mode, options_);
}

void TiffMessages::AddError(const std::string& line) {
    ++errors_;
    Add(line);
}

void TiffMessages::Add(const std::string& line) {
    if (!text_.empty()) text_ += '\n';
    text_ += line;
}
