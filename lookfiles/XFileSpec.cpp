/*
 * Gives a path a new extension, cutting any short one first.
 */
#include "lookfiles/XFileSpec.h"

#include "lookfiles/PathNames.h"

void XFileSpec::SetExtension(const char* extension) {
    CutShortExtension(path);
    path += extension;
}
