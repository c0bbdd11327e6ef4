#pragma once
#include <cstdint>

namespace Platform {

// Milliseconds of a monotonic clock; wraps at 2^32 like the multimedia counter it replaces, so
// callers compare with unsigned differences.
uint32_t MilliSeconds();

}  // namespace Platform
