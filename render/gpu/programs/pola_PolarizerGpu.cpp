// 'pola' Polarizer: graphics-card program.
#include "core/tools/pola_Polarizer.h"

namespace Algorithm {

void Polarizer::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
