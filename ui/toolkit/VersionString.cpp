/*
 * Builds the about box's version text: FormatFileVersion takes the low byte of each 16-bit half of
 * the two version words and drops trailing zero parts, and ReadVersionString feeds it the
 * compiled-in version numbers.
 */
#include "ui/toolkit/VersionString.h"

#include <cstdio>

void FormatFileVersion(uint32_t mostSignificant, uint32_t leastSignificant, std::string& text) {
    const unsigned major = (mostSignificant >> 16) & 0xFF, minor = mostSignificant & 0xFF;
    const unsigned third = (leastSignificant >> 16) & 0xFF, fourth = leastSignificant & 0xFF;
    char buffer[32];
    if (fourth != 0) std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", major, minor, third, fourth);
    else if (third != 0) std::snprintf(buffer, sizeof buffer, "%u.%u.%u", major, minor, third);
    else std::snprintf(buffer, sizeof buffer, "%u.%u", major, minor);
    text = buffer;
}

void ReadVersionString(std::string& text) {
    // The program's file version is compiled in from the project's version (there are no resources).
    FormatFileVersion((uint32_t(RZ_VERSION_MAJOR) << 16) | uint32_t(RZ_VERSION_MINOR),
                      (uint32_t(RZ_VERSION_PATCH) << 16) | uint32_t(RZ_VERSION_TWEAK), text);
}
