#pragma once

namespace Platform {

// Names the calling thread for debuggers and process listings (at most 15 characters are kept).
void SetCurrentThreadName(const char* name);

}  // namespace Platform
