/*
 * A single process-wide instance, made on first call with the declared defaults.
 */
#include "app/model/AppFeatureFlags.h"

AppFeatureFlags& AppFeatureFlags::Instance() {
    static AppFeatureFlags flags;
    return flags;
}

