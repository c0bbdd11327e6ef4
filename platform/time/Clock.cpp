/*
 * Reads the monotonic clock in milliseconds and keeps only the low 32 bits, so the value wraps.
 */
#include "platform/time/Clock.h"

#include <time.h>

namespace Platform {

uint32_t MilliSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

}  // namespace Platform
