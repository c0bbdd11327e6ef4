#pragma once
#include <string>

// The engine's temporary root: "Revivazero/Temp" in the per-user folder for temporary data, the
// "Revivazero" folder made when missing. Empty when that folder cannot be found.
std::string EngineTempRoot();

// Empties the temporary root of what earlier processes left: only the disk-paged image folders
// ("VTVodiruImageTemp" and a number) and what they hold, never anything else under the root and never
// through a symbolic link; the root goes too when it ends up empty.
void EmptyTempFolder(const std::string& root);
