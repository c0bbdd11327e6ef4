#pragma once

// Whether the editor was started for a host's modal editing session; set once at start-up.
void SetHostMode(bool hostMode);
bool IsHostMode();
