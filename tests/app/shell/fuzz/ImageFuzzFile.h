#pragma once
// The fuzz input as a file the readers open by name: one memory-backed file per process, rewritten
// for each input and named through /proc/self/fd, so no disk is written at every run.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace ImageFuzz {

inline std::string AsFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("image-fuzz", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

// Pictures up to this many pixels are decoded; larger headers are refused as the editor's limit does.
inline bool SmallEnough(uint32_t width, uint32_t height) { return uint64_t{width} * height <= (uint64_t{1} << 22); }

}  // namespace ImageFuzz
