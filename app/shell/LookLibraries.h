#pragma once

struct Preferences;

// Start-up's library step, before the render thread runs: the sample picture (read with the shell's
// JPEG and TIFF readers), the look library, then the custom tool library.
void LoadLookLibraries(const Preferences& preferences);
// Exit, after the render thread stopped: the look library gives its sample looks up.
void ReleaseLookLibraries();
