/*
 * Cuts a short trailing extension off a path, or takes the path's last component.
 */
#include "lookfiles/PathNames.h"

void CutShortExtension(std::string& path) {
    const size_t length = path.size();
    const size_t slash = path.find_last_of("/\\");
    const size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    if (length < 2) return;
    const size_t first = length - 2;
    const size_t last = length >= 8 ? length - 8 : 0;
    // For example, "a/photo.jpeg" (length 12) is scanned from index 10 down to 4, the dot at 7 is
    // found, and the path becomes "a/photo".
    for (size_t i = first + 1; i-- > last;) {
        if (i <= componentStart) break;
        if (path[i] == '.') {
            path.erase(i);
            return;
        }
    }
}

std::string LastPathComponent(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
