/*
 * Expands a zone's run-length pairs into one byte per pixel, cutting a run at the mask's end and
 * ignoring a trailing odd byte.
 */
#include "ui/toolkit/CameraMasks.h"

namespace CameraMasks {

std::vector<uint8_t> Decode(int zone) {
    const Record* r = At(zone);
    if (!r) return {};
    const size_t size = size_t(r->design.Width()) * size_t(r->design.Height());
    std::vector<uint8_t> out(size, 0);
    size_t at = 0;
    for (size_t i = 0; i + 1 < r->runBytes && at < size; i += 2) {
        size_t n = r->runs[i];
        if (n > size - at) n = size - at;
        for (size_t k = 0; k < n; ++k) out[at + k] = r->runs[i + 1];
        at += n;
    }
    return out;
}

}  // namespace CameraMasks
