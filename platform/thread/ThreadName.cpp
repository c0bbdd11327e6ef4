/*
 * Sets the thread name through pthreads, first cut to 15 bytes plus the terminating NUL.
 */
#include "platform/thread/ThreadName.h"

#include <pthread.h>

#include <cstring>

namespace Platform {

void SetCurrentThreadName(const char* name) {
    char shortName[16] = {};
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(pthread_self(), shortName);
}

}  // namespace Platform
