/*
 * One file-local flag, false until SetHostMode changes it.
 */
#include "app/model/HostMode.h"

namespace {
bool hostModeFlag = false;
}

void SetHostMode(bool hostMode) { hostModeFlag = hostMode; }
bool IsHostMode() { return hostModeFlag; }
