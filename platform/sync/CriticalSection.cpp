/*
 * Defines the lock's virtual destructor out of line, as defaulted.
 */
#include "platform/sync/CriticalSection.h"

CriticalSection::~CriticalSection() = default;
